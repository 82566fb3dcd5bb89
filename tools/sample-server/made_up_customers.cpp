/*
 * Draws customer after customer from one dice with a fixed seed and adds them to the store's first
 * RETAIL company; without such a company nothing is added. Names and document numbers are kept in
 * sets while the loop runs, so neither repeats among the customers made here. The draws share one
 * sequence, so adding, dropping or reordering a draw changes the customers that follow.
 */
#include "made_up_customers.h"

#include "dice.h"
#include "store.h"

#include <set>
#include <string>
#include <vector>

namespace made_up_customers {

namespace {

// "María" is left out so that the named customer of that name stays the only one.
const std::vector<std::string> women = {
    "Ana",    "Rosa",   "Juana",  "Lucía",    "Patricia", "Gabriela", "Daniela",
    "Silvia", "Roxana", "Elena",  "Jhovana",  "Wilma",    "Betty",    "Lourdes",
    "Teresa", "Sonia",  "Miriam", "Verónica", "Fabiola",  "Paola",    "Noemí",
    "Hilda",  "Ruth",   "Martha", "Lidia",    "Susana",   "Ximena",   "Rocío"};
const std::vector<std::string> men = {
    "Juan",   "Luis",   "José",    "Jorge",    "Pedro",  "Mario",   "Wilson",
    "Freddy", "Rubén",  "Hugo",    "Edwin",    "Limber", "Javier",  "Álvaro",
    "René",   "Ronald", "Gonzalo", "Fernando", "Sergio", "Eduardo", "Miguel",
    "Iván",   "Nelson", "Víctor",  "Ramiro",   "Efraín", "Simón",   "Hernán"};
const std::vector<std::string> surnames = {
    "Mamani", "Quispe",    "Choque", "Condori", "Flores",  "Apaza",     "Ticona",
    "Huanca", "Limachi",   "Villca", "Cruz",    "Rojas",   "Gutiérrez", "Vargas",
    "Pérez",  "Rodríguez", "López",  "Torrez",  "Aliaga",  "Poma",      "Laura",
    "Nina",   "Yujra",     "Chura",  "Alanoca", "Tintaya", "Gómez",     "Zenteno",
    "Suárez", "Herrera",   "Ortiz",  "Salazar", "Aguilar", "Siñani",    "Ayala"};
// La Paz and El Alto each take two of the seven entries, which gives them twice the weight of
// Viacha in an even pick.
const std::vector<std::string> cities = {"La Paz", "El Alto",    "El Alto", "La Paz",
                                         "Viacha", "Cochabamba", "Oruro"};

} // namespace

void addTo(Store& store) {
    const Json* retail = nullptr;
    for (const Json* organization : store.rows("organizations"))
        if (!retail && row::text(*organization, "vertical") == "RETAIL")
            retail = organization;
    if (!retail)
        return;
    Dice dice(20240611);
    std::set<std::string> names;
    std::set<std::string> documents;
    // The head has no step: id grows only once a customer is added, so a repeated name costs a
    // round but leaves no gap. With firstId 1001 and count 600 the ids run from 1001 to 1600.
    for (long long id = firstId; id < firstId + count;) {
        const bool woman = dice.chance(50);
        std::string name = dice.pick(woman ? women : men);
        if (dice.chance(25)) {
            const std::string second = dice.pick(woman ? women : men);
            if (second != name)
                name += " " + second;
        }
        const std::string first = dice.pick(surnames);
        const std::string last = dice.pick(surnames);
        // Two equal surnames are written once: "Ana" with Quispe and Quispe becomes "Ana Quispe",
        // with Quispe and Rojas "Ana Quispe Rojas".
        name += " " + first + (last != first ? " " + last : std::string());
        if (!names.insert(name).second)
            continue;
        Json customer = {{"id", id},
                         {"organization_id", row::id(*retail)},
                         {"name", name},
                         {"is_walk_in", false},
                         {"document_type", nullptr},
                         {"document", nullptr},
                         {"phone", nullptr},
                         {"email", nullptr},
                         {"city", dice.pick(cities)},
                         {"made_up", true}};
        // A number already given out leaves both document fields null, and the customer is still
        // added; only a repeated name starts the round again.
        if (!dice.chance(12)) {
            std::string document = std::to_string(2'000'000 + dice.below(8'000'000));
            if (documents.insert(document).second) {
                customer["document_type"] = "CI";
                customer["document"] = document;
            }
        }
        if (!dice.chance(10))
            customer["phone"] = std::to_string(70'000'000 + dice.below(10'000'000));
        store.add("customers", std::move(customer));
        ++id;
    }
}

} // namespace made_up_customers
