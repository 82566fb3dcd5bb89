/*
 * Spells out the text of each location in one place, with the pages of one record derived from the
 * path of their list. The page table compares these texts exactly and the screen registry uses
 * them as keys, so changing one here moves the table row and the registrations made through the
 * same function together. Each call returns its own QString, and nothing here depends on other
 * state or on call order.
 */
#include "navigation/paths.h"

namespace paths {

namespace {

// Fills the place that ":id" holds in a pattern: the sales list and 42 give
// "/dashboard/ventas/42". The id is written in plain decimal, the form detailArgsFor reads back.
QString record(const QString& list, qint64 id) {
    return list + QLatin1Char('/') + QString::number(id);
}

} // namespace

QString login() {
    return QStringLiteral("/login");
}
// Also the leading part of every other path here except the login, so a test by prefix would take
// nearly any page for the home page.
QString home() {
    return QStringLiteral("/dashboard");
}
QString sales() {
    return QStringLiteral("/dashboard/ventas");
}
// Has the same shape as a sale's page: "nueva" also fits the ":id" of saleDetailPattern, and read
// as an id it would give 0. The fixed path therefore has to be matched before the pattern; the
// same holds for qrCharges.
QString newSale() {
    return QStringLiteral("/dashboard/ventas/nueva");
}
QString qrCharges() {
    return QStringLiteral("/dashboard/ventas/cobros-qr");
}
QString customers() {
    return QStringLiteral("/dashboard/clientes");
}
QString cash() {
    return QStringLiteral("/dashboard/caja");
}
QString inventory() {
    return QStringLiteral("/dashboard/inventario");
}
QString products() {
    return QStringLiteral("/dashboard/catalogo");
}
QString categories() {
    return QStringLiteral("/dashboard/catalogo/categorias");
}
QString units() {
    return QStringLiteral("/dashboard/catalogo/unidades");
}
QString modifierGroups() {
    return QStringLiteral("/dashboard/catalogo/personalizaciones");
}
QString discounts() {
    return QStringLiteral("/dashboard/descuentos");
}
QString expenses() {
    return QStringLiteral("/dashboard/gastos");
}
QString staff() {
    return QStringLiteral("/dashboard/personal");
}
QString reports() {
    return QStringLiteral("/dashboard/reportes");
}
QString productsReport() {
    return QStringLiteral("/dashboard/reportes/productos");
}
QString customersReport() {
    return QStringLiteral("/dashboard/reportes/clientes");
}
QString monthsReport() {
    return QStringLiteral("/dashboard/reportes/meses");
}
QString categoriesReport() {
    return QStringLiteral("/dashboard/reportes/categorias");
}
QString sellersReport() {
    return QStringLiteral("/dashboard/reportes/vendedores");
}
QString hoursReport() {
    return QStringLiteral("/dashboard/reportes/horarios");
}
QString paymentsReport() {
    return QStringLiteral("/dashboard/reportes/pagos");
}
QString onlineOrders() {
    return QStringLiteral("/dashboard/pedidos-en-linea");
}
QString digitalMenu() {
    return QStringLiteral("/dashboard/menu-digital");
}
QString branches() {
    return QStringLiteral("/dashboard/sucursales");
}
QString users() {
    return QStringLiteral("/dashboard/usuarios");
}
QString company() {
    return QStringLiteral("/dashboard/empresa");
}
QString companyActivity() {
    return QStringLiteral("/dashboard/empresa/actividad");
}
QString ecommerce() {
    return QStringLiteral("/dashboard/empresa/ecommerce");
}
QString profile() {
    return QStringLiteral("/dashboard/perfil");
}
QString more() {
    return QStringLiteral("/dashboard/mas");
}
QString platformCompanies() {
    return QStringLiteral("/dashboard/plataforma/empresas");
}
QString platformActivity() {
    return QStringLiteral("/dashboard/plataforma/actividad");
}
QString serverStatus() {
    return QStringLiteral("/dashboard/plataforma/servidor");
}

QString saleDetail(qint64 id) {
    return record(sales(), id);
}
// Must stay the list path plus one part, as record builds it, and the part must keep the name
// "id", under which detailArgsFor asks for it.
QString saleDetailPattern() {
    return sales() + QStringLiteral("/:id");
}
QString customerAccount(qint64 id) {
    return record(customers(), id);
}
QString customerAccountPattern() {
    return customers() + QStringLiteral("/:id");
}
QString cashReport(qint64 id) {
    return record(cash(), id);
}
QString worker(qint64 id) {
    return record(staff(), id);
}

} // namespace paths
