#pragma once

#include "platform/spooler/spooler.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The Windows spooler's algorithm over a table of its functions, so the same code runs against
// winspool on Windows and against fakes in tests anywhere.
namespace spooler {

// DOC_INFO_1W.
struct Win32DocInfo1 {
    const char16_t* docName = nullptr;
    const char16_t* outputFile = nullptr;
    const char16_t* dataType = nullptr;
};

// PRINTER_INFO_4W, laid out as Windows lays it out in the buffer EnumPrintersW fills.
struct Win32PrinterInfo4 {
    char16_t* printerName = nullptr;
    char16_t* serverName = nullptr;
    std::uint32_t attributes = 0;
};

// winspool's functions with portable types; BOOL results are bool, DWORD is std::uint32_t.
struct Win32Api {
    using Handle = void*;

    // OpenPrinterW(name, handle, defaults: always null).
    std::function<bool(const char16_t* name, Handle* handle)> openPrinter;
    // StartDocPrinterW: the job id, 0 on failure.
    std::function<std::uint32_t(Handle, std::uint32_t level, const Win32DocInfo1& info)>
        startDocPrinter;
    std::function<bool(Handle)> startPagePrinter;
    std::function<bool(Handle, const void* data, std::uint32_t size, std::uint32_t* written)>
        writePrinter;
    std::function<bool(Handle)> endPagePrinter;
    std::function<bool(Handle)> endDocPrinter;
    std::function<bool(Handle)> closePrinter;
    std::function<std::uint32_t()> getLastError;
    // GetDefaultPrinterW(buffer, size in UTF-16 units, the terminator included).
    std::function<bool(char16_t* buffer, std::uint32_t* size)> getDefaultPrinter;
    // EnumPrintersW(flags, server, level, buffer, buffer bytes, needed bytes, count).
    std::function<bool(std::uint32_t flags, const char16_t* server, std::uint32_t level,
                       std::byte* buffer, std::uint32_t bufferBytes, std::uint32_t* needed,
                       std::uint32_t* returned)>
        enumPrinters;
};

inline constexpr std::uint32_t win32ErrorInsufficientBuffer = 122;
inline constexpr std::uint32_t win32ErrorInvalidDatatype = 1804;
// PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS.
inline constexpr std::uint32_t win32EnumLocalAndConnections = 6;

// One job of one page holding all the bytes.
Outcome win32Send(const Win32Api& api, const std::u16string& printer, const QByteArray& bytes,
                  const std::u16string& jobName);
std::vector<Printer> win32List(const Win32Api& api);

// A backend over that table.
std::shared_ptr<Backend> makeWin32Backend(Win32Api api);

#ifdef _WIN32
// The table bound to winspool.
Win32Api win32SystemApi();
#endif

} // namespace spooler
