#pragma once

#include <QString>
#include <QtGlobal>

// The application's locations, named. Code outside navigation/ never spells a path: a typo
// here fails the test that routes every one of them. Functions, not constants, so that static
// registrations of other files may use them while the program loads.
namespace paths {

QString login();
QString home();
QString sales();
QString newSale();
QString qrCharges();
QString customers();
QString cash();
QString inventory();
QString products();
QString categories();
QString units();
QString modifierGroups();
QString discounts();
QString expenses();
QString staff();
QString reports();
QString productsReport();
QString customersReport();
QString monthsReport();
QString categoriesReport();
QString sellersReport();
QString hoursReport();
QString paymentsReport();
QString onlineOrders();
QString digitalMenu();
QString branches();
QString users();
QString company();
QString companyActivity();
QString ecommerce();
QString profile();
QString more();
QString platformCompanies();
QString platformActivity();
QString serverStatus();

// The pages of one record.
QString saleDetail(qint64 id);
// The route of every sale's page, "/dashboard/ventas/:id".
QString saleDetailPattern();
QString customerAccount(qint64 id);
QString customerAccountPattern();
QString cashReport(qint64 id);
QString worker(qint64 id);

} // namespace paths
