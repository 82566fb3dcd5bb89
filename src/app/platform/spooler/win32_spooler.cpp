/*
 * Lists printers and sends raw bytes to them through a table of spooler functions passed in as
 * Win32Api. Win32Backend owns the table and hands its calls to win32List and win32Send, which keep
 * nothing between calls. A send opens the printer, starts a document and a page, writes, then
 * closes these in reverse; a listing fetches the default printer's name first and then enumerates.
 * On Windows, win32SystemApi fills the table with lambdas that convert between the portable types
 * and the winspool calls.
 */
#include "platform/spooler/win32_spooler.h"

#include <cstring>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <winspool.h>
#endif

namespace spooler {

namespace {

// Runs its action when the scope ends, however it ends.
template <class F> class Finally {
public:
    explicit Finally(F action) : _action(std::move(action)) {}
    // Guards in one scope act in reverse order of declaration. The action runs inside a
    // destructor, so it must not throw.
    ~Finally() { _action(); }
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

private:
    F _action;
};

std::u16string toU16(const QString& text) {
    return text.toStdU16String();
}

std::u16string defaultPrinterName(const Win32Api& api) {
    std::uint32_t size = 0;
    // Without a buffer the call only reports the size needed, terminator included; 0 is taken as
    // no default printer.
    api.getDefaultPrinter(nullptr, &size);
    if (size == 0)
        return {};
    // A name of 3 letters reports 4 units, so 5 zeroed ones are allocated; the spare keeps the
    // text terminated for the string built from it below.
    std::vector<char16_t> buffer(size + 1, u'\0');
    if (!api.getDefaultPrinter(buffer.data(), &size))
        return {};
    return std::u16string(buffer.data());
}

class Win32Backend final : public Backend {
public:
    explicit Win32Backend(Win32Api api) : _api(std::move(api)) {}

    std::vector<Printer> list() override { return win32List(_api); }
    Outcome send(const QString& printer, const QByteArray& bytes, const QString& jobName) override {
        return win32Send(_api, toU16(printer), bytes, toU16(jobName));
    }

private:
    Win32Api _api;
};

} // namespace

Outcome win32Send(const Win32Api& api, const std::u16string& printer, const QByteArray& bytes,
                  const std::u16string& jobName) {
    Win32Api::Handle handle = nullptr;
    if (!api.openPrinter(printer.c_str(), &handle))
        return Outcome::notFound;
    // Declared before the guard that ends the document, so it runs after that one on every later
    // return, while the handle is still needed.
    const Finally close([&] { api.closePrinter(handle); });

    static const std::u16string raw = u"RAW";
    const Win32DocInfo1 info{jobName.c_str(), nullptr, raw.c_str()};
    if (api.startDocPrinter(handle, 1, info) == 0) {
        // The error code is read before the guard closes the printer, since that call could
        // overwrite it.
        return api.getLastError() == win32ErrorInvalidDatatype ? Outcome::rawRefused
                                                               : Outcome::refused;
    }
    // Created only once a document has started, so a failed start closes the printer without
    // ending a document.
    const Finally endDoc([&] { api.endDocPrinter(handle); });

    api.startPagePrinter(handle);
    const auto size = static_cast<std::uint32_t>(bytes.size());
    std::vector<char> buffer(bytes.begin(), bytes.end());
    std::uint32_t written = 0;
    // A call that succeeds but takes fewer bytes is a failure too: 900 written of 1000 gives
    // shortWrite.
    if (!api.writePrinter(handle, buffer.data(), size, &written) || written != size)
        return Outcome::shortWrite;
    api.endPagePrinter(handle);
    return Outcome::sent;
}

std::vector<Printer> win32List(const Win32Api& api) {
    const std::u16string defaultName = defaultPrinterName(api);

    std::uint32_t needed = 0;
    std::uint32_t count = 0;
    // Level 4 selects the record that Win32PrinterInfo4 mirrors; the two must change together.
    api.enumPrinters(win32EnumLocalAndConnections, nullptr, 4, nullptr, 0, &needed, &count);
    if (needed == 0)
        return {};
    // The count comes only from the call that fills the buffer; a printer installed between
    // the two calls makes the buffer too small, so the size is asked again once.
    std::vector<std::byte> arena;
    bool filled = false;
    for (int attempt = 0; attempt < 2 && !filled; ++attempt) {
        arena.assign(needed, std::byte{0});
        count = 0;
        // needed goes in by value as the buffer size and by address for the new requirement, so
        // afterwards only arena.size() tells what was allocated.
        filled = api.enumPrinters(win32EnumLocalAndConnections, nullptr, 4, arena.data(), needed,
                                  &needed, &count);
        if (filled || attempt > 0 || api.getLastError() != win32ErrorInsufficientBuffer)
            break;
        needed = 0;
        std::uint32_t ignored = 0;
        api.enumPrinters(win32EnumLocalAndConnections, nullptr, 4, nullptr, 0, &needed, &ignored);
        if (needed == 0)
            return {};
    }
    // Checked before any record is read: with 24-byte records, a count of 3 needs at least 72
    // bytes.
    if (!filled || static_cast<std::size_t>(count) * sizeof(Win32PrinterInfo4) > arena.size())
        return {};

    std::vector<Printer> printers;
    printers.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Win32PrinterInfo4 info;
        // The arena is plain bytes, so each record is copied out instead of being read through a
        // cast pointer. On Windows its name pointer leads back into the arena, which must live
        // until the name is copied.
        std::memcpy(&info, arena.data() + i * sizeof(Win32PrinterInfo4), sizeof info);
        if (info.printerName == nullptr || *info.printerName == u'\0')
            continue;
        const std::u16string name(info.printerName);
        printers.push_back(
            {QString::fromStdU16String(name), !defaultName.empty() && name == defaultName});
    }
    return printers;
}

std::shared_ptr<Backend> makeWin32Backend(Win32Api api) {
    return std::make_shared<Win32Backend>(std::move(api));
}

#ifdef _WIN32
// Text pointers are cast between char16_t and wchar_t below, which needs units of equal size.
static_assert(sizeof(wchar_t) == sizeof(char16_t));
// win32List steps through the buffer by this size; a mismatch would misread the records after the
// first.
static_assert(sizeof(Win32PrinterInfo4) == sizeof(PRINTER_INFO_4W));
static_assert(offsetof(Win32PrinterInfo4, attributes) == offsetof(PRINTER_INFO_4W, Attributes));

namespace {

// Drops const because the Windows signatures lack it. A null pointer stays null, as for an absent
// outputFile or server.
LPWSTR wide(const char16_t* text) {
    return reinterpret_cast<LPWSTR>(const_cast<char16_t*>(text));
}

} // namespace

Win32Api win32SystemApi() {
    Win32Api api;
    api.openPrinter = [](const char16_t* name, Win32Api::Handle* handle) {
        HANDLE opened = nullptr;
        const bool ok = OpenPrinterW(wide(name), &opened, nullptr) != 0;
        *handle = opened;
        return ok;
    };
    api.startDocPrinter = [](Win32Api::Handle handle, std::uint32_t level,
                             const Win32DocInfo1& info) -> std::uint32_t {
        DOC_INFO_1W doc{wide(info.docName), wide(info.outputFile), wide(info.dataType)};
        return StartDocPrinterW(handle, level, reinterpret_cast<LPBYTE>(&doc));
    };
    api.startPagePrinter = [](Win32Api::Handle handle) { return StartPagePrinter(handle) != 0; };
    api.writePrinter = [](Win32Api::Handle handle, const void* data, std::uint32_t size,
                          std::uint32_t* written) {
        DWORD done = 0;
        const bool ok = WritePrinter(handle, const_cast<void*>(data), size, &done) != 0;
        *written = done;
        return ok;
    };
    api.endPagePrinter = [](Win32Api::Handle handle) { return EndPagePrinter(handle) != 0; };
    api.endDocPrinter = [](Win32Api::Handle handle) { return EndDocPrinter(handle) != 0; };
    api.closePrinter = [](Win32Api::Handle handle) { return ClosePrinter(handle) != 0; };
    api.getLastError = [] { return static_cast<std::uint32_t>(GetLastError()); };
    api.getDefaultPrinter = [](char16_t* buffer, std::uint32_t* size) {
        // The size is copied back even when the call fails, because defaultPrinterName relies on
        // the failing size query to report it.
        DWORD units = *size;
        const bool ok = GetDefaultPrinterW(reinterpret_cast<LPWSTR>(buffer), &units) != 0;
        *size = units;
        return ok;
    };
    api.enumPrinters = [](std::uint32_t flags, const char16_t* server, std::uint32_t level,
                          std::byte* buffer, std::uint32_t bufferBytes, std::uint32_t* needed,
                          std::uint32_t* returned) {
        // Both counts are copied out whatever the result: the sizing call in win32List ignores the
        // returned bool and uses only needed.
        DWORD neededBytes = 0;
        DWORD count = 0;
        const bool ok = EnumPrintersW(flags, wide(server), level, reinterpret_cast<LPBYTE>(buffer),
                                      bufferBytes, &neededBytes, &count) != 0;
        *needed = neededBytes;
        *returned = count;
        return ok;
    };
    return api;
}

std::shared_ptr<Backend> makeSystemBackend() {
    return makeWin32Backend(win32SystemApi());
}
#endif

} // namespace spooler
