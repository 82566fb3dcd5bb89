/*
 * Fills the store with productCount invented products for the first company whose vertical is
 * RETAIL, and does nothing when there is none. addTo finds or adds the categories and units the
 * products point to, then gathers the codes, barcodes, names and ids already in use. candidates
 * expands the families table into names and base prices, a seeded Dice shuffles that list, and its
 * first productCount entries become rows. The same Dice then draws prices, stock and pictures, so
 * the result depends on the table, the rows already in the store and the order of the draws.
 */
#include "made_up_catalog.h"

#include "amounts.h"
#include "dice.h"
#include "pictures.h"
#include "store.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

namespace made_up_catalog {

namespace {

// How a product is sold decides more than its price: weighed goods get the unit that allows
// decimals, no barcode and stock by the quarter kilo, sized goods get the four variants S, M, L
// and XL, and units get neither.
enum class Sold { units, weighed, sized };

// One way a family is packed. The label takes the place of %s in the name; for clothes it is a
// colour, as S to XL become variants of one product. The percent scales the family's price: rice
// at 1100 cents and 55 % for 500 g starts from 605.
struct Size {
    const char* label;
    int percent; // of the family's price
};

// Products made from every kind, brand and size: the pattern puts the kind at %k, the brand
// at %m and the size at %s.
struct Family {
    // Must match a name in categories letter for letter, accents included, since addTo looks it up
    // with at(), which throws for an unknown one.
    const char* category;
    // The order of the placeholders is free: "Gaseosa %m %k %s" puts the brand before the kind.
    // When one is left out, the entries of its list make equal names, of which only the first is
    // kept.
    const char* pattern;
    // Kinds, brands and sizes multiply, so 5 kinds, 5 brands and 4 sizes make 100 names. Each list
    // needs at least one entry, even an empty text, or the family makes nothing.
    std::vector<const char*> kinds;
    std::vector<const char*> brands;
    std::vector<Size> sizes;
    int cents; // price at 100 %, per kilo for weighed goods
    Sold sold = Sold::units;
};

// What a category looks like when it has to be added. One the company already has under this name
// keeps its own id and colour, and only the prefix is used from here.
struct CategoryLook {
    const char* name;
    const char* color;
    const char* prefix; // of the product codes
};

// Missing categories get their ids in this order, so moving a line moves ids. A family with a new
// category needs a line here as well.
const std::vector<CategoryLook> categories = {{"Abarrotes", "#F59E0B", "ABA"},
                                              {"Lácteos", "#60A5FA", "LAC"},
                                              {"Bebidas", "#0EA5E9", "BEB"},
                                              {"Snacks y dulces", "#F43F5E", "SNK"},
                                              {"Limpieza", "#14B8A6", "LIM"},
                                              {"Cuidado personal", "#A855F7", "CPE"},
                                              {"Ropa", "#6366F1", "ROP"},
                                              {"Regalos", "#EC4899", "REG"},
                                              {"Librería", "#22C55E", "LIB"},
                                              {"Hogar", "#78716C", "HOG"},
                                              {"Frutas y verduras", "#84CC16", "FRV"},
                                              {"Carnes", "#DC2626", "CAR"}};

// For families with nothing to tell apart by size. The one entry lets the innermost loop of
// candidates run once, at the full price, and the empty label leaves no trace in the name once the
// spaces are trimmed.
const std::vector<Size> oneSize = {{"", 100}};
const std::vector<const char*> noBrand = {""};
const std::vector<const char*> colours = {"blanca", "negra", "azul marino",
                                          "gris",   "roja",  "verde"};

// clang-format off
const std::vector<Family> families = {
    // Groceries
    {"Abarrotes", "Arroz %k %m %s", {"", "Integral", "Extra", "Popular", "Carolina"},
     {"Grano de Oro", "Valle Dorado", "Don Fermín", "La Chiquitana", "Sol del Oriente"},
     {{"500 g", 55}, {"1 kg", 100}, {"2 kg", 195}, {"5 kg", 470}}, 1100},
    {"Abarrotes", "Fideo %k %m %s",
     {"tallarín", "spaghetti", "codito", "corbata", "cabello de ángel", "letras", "tornillo",
      "canuto", "macarrón"},
     {"La Paceña Dorada", "Sol de Oro", "Don Lucho", "Molino Imperial", "Pastas del Sur"},
     {{"400 g", 100}, {"500 g", 120}, {"1 kg", 230}, {"5 kg", 1050}}, 650},
    {"Abarrotes", "Aceite %k %m %s", {"de girasol", "de soya", "vegetal", "de oliva", "de maíz"},
     {"Oro Andino", "Girasol del Sur", "Fino Chaco", "Doña Clara"},
     {{"500 ml", 60}, {"900 ml", 100}, {"1 L", 110}, {"2 L", 210}, {"5 L", 500}}, 1650},
    {"Abarrotes", "Azúcar %k %m %s", {"blanca", "morena", "impalpable", "rubia"},
     {"Dulce Norte", "Caña Real", "Ingenio Oriental", "Cañaveral"},
     {{"500 g", 55}, {"1 kg", 100}, {"2 kg", 195}, {"5 kg", 480}}, 850},
    {"Abarrotes", "Harina %k %m %s",
     {"de trigo", "de maíz", "integral", "de plátano", "de quinua", "leudante"},
     {"Molino Imperial", "Trigal del Valle", "Panadera Real", "Doña Clara"},
     {{"1 kg", 100}, {"2 kg", 190}, {"5 kg", 460}}, 750},
    {"Abarrotes", "Sal %k %m %s", {"yodada fina", "parrillera", "gruesa", "con ajo"},
     {"Salar Blanco", "Cristal Andino", "Sal del Inca"}, {{"500 g", 100}, {"1 kg", 180}}, 300},
    {"Abarrotes", "Quinua %k %m %s",
     {"real blanca", "roja", "negra", "en hojuelas", "pipoca", "tricolor"},
     {"Pampa Aullagas", "Quinoa Sol", "Granos del Altiplano", "Salinas Real"},
     {{"500 g", 55}, {"1 kg", 100}, {"2 kg", 195}}, 2800},
    {"Abarrotes", "Café %k %m %s",
     {"molido", "en grano", "instantáneo", "tostado oscuro", "descafeinado"},
     {"Aroma Caranavi", "Café Coroico", "Montaña Verde", "Sabor Yungueño", "Cafetal Samaipata"},
     {{"100 g", 25}, {"250 g", 55}, {"500 g", 100}, {"1 kg", 190}}, 4500},
    {"Abarrotes", "Mate de %k %m %s",
     {"coca", "manzanilla", "anís", "cedrón", "boldo", "trimate", "wira wira", "muña",
      "hierba luisa", "canela y clavo"},
     {"Hierbas del Ande", "Valle Sagrado", "Té Illampu", "Infusiones Apolo"},
     {{"caja de 25 sobres", 100}, {"caja de 50 sobres", 185}, {"caja de 100 sobres", 350}}, 800},
    {"Abarrotes", "Atún %k %m %s",
     {"en aceite", "en agua", "desmenuzado", "con vegetales", "en trozos"},
     {"Mar Azul", "Pesca Fina", "Costa Sur", "Faro Rojo"},
     {{"170 g", 100}, {"3 latas de 170 g", 285}}, 1300},
    {"Abarrotes", "Sardinas %k %m %s",
     {"en salsa de tomate", "en aceite", "picantes", "con limón"},
     {"Mar Azul", "Costa Sur", "Faro Rojo"}, {{"125 g", 55}, {"425 g", 100}}, 1400},
    {"Abarrotes", "Conserva de %k %m %s",
     {"durazno en almíbar", "piña en rodajas", "choclo en grano", "arvejas", "palmitos",
      "champiñones", "frejol", "cóctel de frutas", "vainitas"},
     {"Huerto Real", "Campo Sur", "La Cosecha", "Valle Fértil"},
     {{"400 g", 100}, {"820 g", 180}}, 1500},
    {"Abarrotes", "Mermelada de %k %m %s",
     {"durazno", "mora", "piña", "guayaba", "higo", "naranja", "frambuesa", "tumbo",
      "frutilla", "ciruela"},
     {"Dulce Valle", "La Abuela", "Frutal Tarija", "Huerta Serrana"},
     {{"250 g", 60}, {"450 g", 100}, {"1 kg", 200}}, 1300},
    {"Abarrotes", "Salsa %k %m %s",
     {"de tomate", "golf", "de soya", "picante", "barbacoa", "inglesa", "de ajo"},
     {"Sabor Casero", "Don Gustoso", "Cocina Real", "La Sazón"},
     {{"200 g", 60}, {"400 g", 100}, {"1 kg", 220}}, 1200},
    {"Abarrotes", "%k %m %s",
     {"Mayonesa", "Mostaza", "Kétchup", "Llajua envasada", "Ají amarillo en pasta",
      "Ají colorado en pasta", "Salsa de locoto"},
     {"Sabor Casero", "Don Gustoso", "Cocina Real", "La Sazón"},
     {{"100 g", 55}, {"250 g", 100}, {"500 g", 180}, {"1 kg", 330}}, 1100},
    {"Abarrotes", "%k %m %s",
     {"Comino molido", "Orégano seco", "Pimienta negra molida", "Palillo molido",
      "Canela en rama", "Clavo de olor", "Ají colorado molido", "Ajo en polvo",
      "Sazonador completo", "Laurel en hojas", "Nuez moscada", "Anís en grano"},
     {"Especias del Inca", "Sabor Andino", "La Sazón"},
     {{"20 g", 45}, {"50 g", 100}, {"100 g", 180}}, 450},
    {"Abarrotes", "%k %m %s",
     {"Chuño", "Tunta", "Mote de maíz", "Maíz pelado", "Trigo pelado", "Cebada perlada",
      "Tostado de maíz", "Haba seca", "Lenteja", "Frejol rojo", "Garbanzo", "Arveja partida",
      "Maíz pisankalla", "Frejol blanco"},
     {"Granos del Altiplano", "La Cosecha", "Doña Eulogia", "Valle Fértil"},
     {{"500 g", 55}, {"1 kg", 100}, {"2 kg", 195}}, 1200},
    {"Abarrotes", "Api en polvo %k %m %s", {"morado", "blanco", "con canela", "con clavo"},
     {"Tradición Paceña", "Maíz Morado", "Doña Eulogia"}, {{"250 g", 55}, {"500 g", 100}}, 1400},
    {"Abarrotes", "Avena %k %m %s",
     {"en hojuelas", "instantánea", "con quinua", "con canela", "con manzana"},
     {"Avena Real", "Campo Lindo", "Desayuno Feliz", "Granja del Valle"},
     {{"400 g", 100}, {"900 g", 210}, {"2 kg", 430}}, 950},
    {"Abarrotes", "Cereal %k %m %s",
     {"de maíz", "de chocolate", "con miel", "de quinua inflada", "con frutas", "de arroz"},
     {"Desayuno Feliz", "Crunchy Andes", "Amanecer"}, {{"250 g", 60}, {"500 g", 100}}, 2500},
    {"Abarrotes", "Huevos %k %m %s", {"blancos", "rojos", "de campo"},
     {"Granja La Loma", "Avícola del Valle", "Gallina Feliz", "Granja San Jorge"},
     {{"media docena", 55}, {"docena", 100}, {"maple de 30", 230}}, 1400},
    {"Abarrotes", "Pan %k %m %s",
     {"de molde blanco", "de molde integral", "de hamburguesa", "de hot dog", "tostado",
      "de molde con quinua"},
     {"Panificadora Central", "Horno de Piedra", "Pan Dorado"},
     {{"400 g", 60}, {"600 g", 100}}, 1200},
    {"Abarrotes", "%k a granel", {"Arroz", "Azúcar morena", "Fideo codito", "Maní pelado",
      "Lenteja", "Avena", "Pasas de uva", "Azúcar blanca", "Maíz pisankalla"},
     noBrand, oneSize, 900, Sold::weighed},

    // Dairy
    {"Lácteos", "Leche %k %m %s",
     {"entera", "deslactosada", "descremada", "semidescremada", "chocolatada", "de frutilla",
      "con quinua"},
     {"Vaca Feliz", "Campo Lindo", "Altura", "Pradera Andina", "Lechera del Valle"},
     {{"200 ml", 30}, {"1 L", 100}, {"2 L", 190}}, 700},
    {"Lácteos", "Leche en polvo %k %m %s", {"entera", "descremada", "infantil", "con hierro"},
     {"Vaca Feliz", "Altura", "Pradera Andina", "Lechera del Valle"},
     {{"400 g", 100}, {"800 g", 190}, {"1.6 kg", 360}}, 3200},
    {"Lácteos", "Yogur %k %m %s",
     {"de frutilla", "de durazno", "de vainilla", "natural", "de mora", "de coco", "griego",
      "de piña"},
     {"Vaca Feliz", "Campo Lindo", "Altura", "Pradera Andina", "Lechera del Valle"},
     {{"180 ml", 25}, {"1 L", 100}, {"2 L", 185}}, 1200},
    {"Lácteos", "Queso %k %m %s",
     {"fresco", "mozzarella", "gouda", "parmesano rallado", "crema", "chaqueño", "edam"},
     {"Quesería del Chaco", "Pradera Andina", "Vaca Feliz", "Lechera del Valle"},
     {{"200 g", 40}, {"500 g", 100}}, 3000},
    {"Lácteos", "Mantequilla %k %m %s", {"con sal", "sin sal"},
     {"Vaca Feliz", "Altura", "Pradera Andina"}, {{"100 g", 40}, {"200 g", 75}, {"500 g", 100}},
     2500},
    {"Lácteos", "Dulce de leche %k %m %s", {"", "repostero"},
     {"Vaca Feliz", "La Abuela", "Lechera del Valle"}, {{"250 g", 55}, {"500 g", 100}, {"1 kg", 190}},
     1800},
    {"Lácteos", "Crema de leche %k %m %s", {"", "para batir"},
     {"Vaca Feliz", "Altura", "Pradera Andina"}, {{"200 ml", 45}, {"500 ml", 100}, {"1 L", 190}},
     1600},
    {"Lácteos", "%k", {"Queso criollo", "Queso menonita", "Queso de Paria", "Quesillo"}, noBrand,
     oneSize, 4200, Sold::weighed},

    // Drinks
    {"Bebidas", "Agua %k %m %s",
     {"sin gas", "con gas", "saborizada de limón", "saborizada de durazno", "saborizada de pera"},
     {"Aguas del Tunari", "Vertiente Clara", "Illampu", "Fuente Sorata"},
     {{"500 ml", 60}, {"1 L", 100}, {"2 L", 140}, {"3 L", 190}, {"6 L", 320}, {"20 L", 900}}, 500},
    {"Bebidas", "Gaseosa %m %k %s",
     {"cola", "naranja", "lima limón", "guaraná", "piña", "papaya", "pomelo", "frutilla",
      "cola sin azúcar"},
     {"Chispa", "Burbuja Andina", "Fresca Cumbre", "Oriental", "Kola Real"},
     {{"350 ml", 30}, {"500 ml", 42}, {"1 L", 65}, {"2 L", 100}, {"3 L", 135}}, 1200},
    {"Bebidas", "Jugo %k %m %s",
     {"de durazno", "de manzana", "de naranja", "de mango", "de tumbo", "de maracuyá", "de piña",
      "de pera", "multifruta", "de uva", "de frutilla"},
     {"Frutal Tarija", "Néctar del Valle", "Jugos Chapare", "Huerta Serrana"},
     {{"200 ml", 25}, {"1 L", 100}, {"1.5 L", 140}}, 1000},
    {"Bebidas", "%k %m %s",
     {"Api morado", "Refresco de mocochinchi", "Refresco de linaza", "Somó",
      "Refresco de tamarindo", "Chicha de maní", "Refresco de cebada", "Quinua con manzana",
      "Refresco de durazno", "Refresco de achachairú"},
     {"Bebidas La Tradición", "Sabor del Valle", "Doña Eulogia"},
     {{"500 ml", 60}, {"1 L", 100}, {"2 L", 180}}, 800},
    {"Bebidas", "Cerveza %m %k %s",
     {"rubia", "negra", "roja", "de quinua", "sin alcohol", "de trigo", "de amaranto"},
     {"Cervecería Altiplano", "Potosina Real", "Lager Andina", "Chuquiago", "Cerro Rico"},
     {{"lata 355 ml", 60}, {"botella 620 ml", 100}, {"botella 1 L", 150},
      {"six pack 355 ml", 330}}, 1300},
    {"Bebidas", "Vino %k %m %s",
     {"tinto Tannat", "tinto Cabernet Sauvignon", "tinto Malbec", "tinto Syrah",
      "blanco Moscatel", "blanco Torrontés", "rosado", "tinto de altura", "tinto Merlot"},
     {"Viñedos del Valle", "Bodega Tarijeña", "Cepa Alta", "Altura Sur", "Finca San Roque"},
     {{"375 ml", 55}, {"750 ml", 100}, {"1.5 L", 185}}, 6500},
    {"Bebidas", "Singani %k %m %s", {"", "de altura", "reserva", "especial"},
     {"Tres Valles", "Cepa Alta", "Cumbre Tarijeña", "Finca San Roque"},
     {{"375 ml", 55}, {"750 ml", 100}, {"1 L", 130}}, 7000},
    {"Bebidas", "Bebida energética %m %k %s",
     {"original", "sin azúcar", "tropical", "de frutos rojos", "de guaraná"},
     {"Rayo", "Voltio", "Impulso"}, {{"250 ml", 100}, {"473 ml", 170}}, 1000},
    {"Bebidas", "Bebida isotónica %m %k %s",
     {"limón", "naranja", "uva", "mandarina", "frutos rojos", "manzana"},
     {"Hidra Más", "Deportiva", "Recarga"}, {{"500 ml", 100}, {"1 L", 170}}, 800},

    // Snacks and sweets
    {"Snacks y dulces", "Papas fritas %m %k %s",
     {"clásicas", "con sal y limón", "picantes", "de queso", "onduladas", "con llajua",
      "con orégano"},
     {"Crujis", "Papitas Andinas", "Doradas", "Tentación"},
     {{"45 g", 40}, {"100 g", 100}, {"200 g", 185}}, 800},
    {"Snacks y dulces", "%k %m %s",
     {"Pipocas acarameladas", "Pipocas saladas", "Maní salado", "Maní confitado",
      "Chizitos de queso", "Palitos de maíz", "Chips de plátano", "Chicharrones de cerdo",
      "Habas tostadas", "Mix de frutos secos", "Castañas peladas", "Nachos"},
     {"Crujis", "Doradas", "Tentación", "Papitas Andinas"},
     {{"50 g", 45}, {"100 g", 100}, {"250 g", 230}}, 600},
    {"Snacks y dulces", "Galletas %k %m %s",
     {"de agua", "de soda", "de chocolate", "de vainilla", "rellenas de limón", "de coco",
      "integrales", "de maní", "de avena", "surtidas", "rellenas de frutilla", "de quinua",
      "de canela"},
     {"Dulce Hogar", "Crocantes", "Mamá Rosa", "Galletera del Sur", "Delicia Andina"},
     {{"100 g", 55}, {"200 g", 100}, {"6 paquetes", 270}}, 500},
    {"Snacks y dulces", "Chocolate %k %m %s",
     {"amargo 70 %", "con leche", "con almendras", "con quinua", "blanco", "con maní",
      "con castaña", "con coco"},
     {"Cacao Amazónico", "Chocolatería Sucre", "Delicia Andina", "Cacao de Alto Beni"},
     {{"30 g", 25}, {"100 g", 100}, {"200 g", 190}}, 1100},
    {"Snacks y dulces", "%k %m %s",
     {"Caramelos de leche", "Caramelos frutales", "Chicles de menta", "Chicles de frutilla",
      "Chupetes", "Gomitas", "Alfajores de maicena", "Alfajores de chocolate",
      "Turrón de maní", "Masticables", "Bombones surtidos", "Cocadas", "Empanaditas de dulce"},
     {"Tentación", "Dulcería Potosina", "Delicia Andina", "Dulce Hogar"},
     {{"100 g", 100}, {"250 g", 230}, {"500 g", 430}}, 600},
    {"Snacks y dulces", "Helado %k %m %s",
     {"de vainilla", "de chocolate", "de frutilla", "de canela", "de coco", "de dulce de leche",
      "de maracuyá", "de cholita"},
     {"Polar Andino", "Heladería Cumbre", "Frío Rico"},
     {{"palito", 25}, {"1 L", 100}, {"2 L", 180}}, 2200},

    // Cleaning
    {"Limpieza", "Detergente %k %m %s",
     {"en polvo", "líquido", "para ropa de color", "para ropa blanca", "con suavizante",
      "para ropa de bebé"},
     {"Espuma Blanca", "Lava Más", "Pureza", "Ola Limpia"},
     {{"500 g", 55}, {"1 kg", 100}, {"2 kg", 190}, {"5 kg", 450}}, 1800},
    {"Limpieza", "Lavandina %k %m %s", {"tradicional", "con aroma a lavanda", "gel", "ropa blanca"},
     {"Pureza", "Cloro Sol", "Ola Limpia"}, {{"1 L", 100}, {"2 L", 180}, {"5 L", 420}}, 700},
    {"Limpieza", "Lavavajilla %k %m %s", {"limón", "manzana", "en crema", "concentrado", "aloe"},
     {"Espuma Blanca", "Lava Más", "Pureza", "Brillo Hogar"}, {{"500 ml", 100}, {"1 L", 180}},
     1100},
    {"Limpieza", "Limpiador de pisos %k %m %s",
     {"lavanda", "pino", "floral", "bebé", "cítrico", "eucalipto"},
     {"Pureza", "Ola Limpia", "Brillo Hogar"}, {{"1 L", 100}, {"2 L", 180}, {"5 L", 400}}, 1200},
    {"Limpieza", "Jabón de lavar %k %m %s", {"en barra", "de coco", "azul", "neutro"},
     {"Espuma Blanca", "Lava Más", "Pureza"}, {{"200 g", 100}, {"pack de 3", 280}}, 450},
    {"Limpieza", "Suavizante %k %m %s", {"primavera", "clásico", "lavanda", "bebé"},
     {"Espuma Blanca", "Ola Limpia", "Pureza"}, {{"900 ml", 100}, {"2 L", 200}}, 1500},
    {"Limpieza", "%k %m %s",
     {"Esponja de cocina", "Esponja de acero", "Escoba", "Trapeador", "Recogedor",
      "Guantes de goma", "Paño multiuso", "Cepillo de ropa", "Balde plástico",
      "Franela amarilla"},
     {"Casa Limpia", "Hogar Útil"}, {{"", 100}, {"pack de 3", 260}}, 1000},
    {"Limpieza", "Bolsas de basura %k %m %s", {"negras", "de colores", "con cordón"},
     {"Casa Limpia", "Hogar Útil"},
     {{"pequeñas x 10", 60}, {"medianas x 10", 100}, {"grandes x 10", 140}}, 900},
    {"Limpieza", "Papel higiénico %k %m %s", {"doble hoja", "triple hoja", "económico"},
     {"Suave Nube", "Blanco Andino", "Rollito"},
     {{"4 rollos", 100}, {"12 rollos", 280}, {"24 rollos", 530}}, 1200},
    {"Limpieza", "%k %m %s", {"Servilletas", "Toalla de cocina", "Pañuelos desechables"},
     {"Suave Nube", "Blanco Andino", "Rollito"}, {{"", 100}, {"pack de 3", 270}}, 900},
    {"Limpieza", "Insecticida %k %m %s",
     {"en aerosol", "para cucarachas", "para mosquitos", "en espiral"},
     {"Fuera Bichos", "Mata Todo"}, {{"250 ml", 70}, {"400 ml", 100}}, 2400},
    {"Limpieza", "Desinfectante %k %m %s", {"en aerosol", "multiuso", "para baños"},
     {"Pureza", "Casa Limpia"}, {{"400 ml", 100}, {"1 L", 200}}, 2000},

    // Personal care
    {"Cuidado personal", "Shampoo %k %m %s",
     {"anticaspa", "para cabello graso", "de manzanilla", "de quinua", "con keratina",
      "para niños", "2 en 1", "de romero"},
     {"Cabello Sano", "Nativa", "Brisa", "Herbal Andes"},
     {{"200 ml", 60}, {"400 ml", 100}, {"750 ml", 170}}, 2200},
    {"Cuidado personal", "Acondicionador %k %m %s",
     {"reparador", "de manzanilla", "con keratina", "para rizos", "de romero"},
     {"Cabello Sano", "Nativa", "Brisa", "Herbal Andes"}, {{"200 ml", 60}, {"400 ml", 100}},
     2300},
    {"Cuidado personal", "Jabón de tocador %k %m %s",
     {"de avena", "de glicerina", "de rosas", "de limón", "antibacterial", "de coco",
      "de leche de cabra"},
     {"Nativa", "Brisa", "Pureza Natural"}, {{"90 g", 100}, {"pack de 3", 270}}, 450},
    {"Cuidado personal", "Pasta dental %k %m %s",
     {"triple acción", "blanqueadora", "para niños", "con flúor", "para dientes sensibles",
      "herbal"},
     {"Sonrisa", "Dentil", "Blanca Fresca"}, {{"50 g", 60}, {"90 g", 100}, {"150 g", 150}},
     1200},
    {"Cuidado personal", "Cepillo dental %k %m %s", {"suave", "medio", "duro", "para niños"},
     {"Sonrisa", "Dentil", "Blanca Fresca"}, {{"", 100}, {"pack de 2", 180}}, 900},
    {"Cuidado personal", "Desodorante %k %m %s",
     {"en aerosol", "en barra", "roll-on", "para hombre", "para mujer", "sin perfume"},
     {"Frescor", "Brisa", "Activo"}, {{"50 ml", 60}, {"150 ml", 100}}, 2000},
    {"Cuidado personal", "Pañales %m %k %s",
     {"talla P", "talla M", "talla G", "talla XG", "talla XXG"},
     {"Bebé Feliz", "Suavecito", "Nubecitas"}, {{"x 10", 35}, {"x 30", 100}, {"x 50", 160}},
     8500},
    {"Cuidado personal", "%k %m %s",
     {"Toallas higiénicas", "Protectores diarios", "Crema corporal", "Crema para manos",
      "Alcohol en gel", "Alcohol medicinal", "Algodón", "Hisopos", "Talco para pies",
      "Protector solar", "Bálsamo labial", "Máquina de afeitar", "Toallitas húmedas"},
     {"Nativa", "Frescor", "Brisa", "Suavecito"}, {{"", 100}, {"tamaño familiar", 170}}, 1500},

    // Clothes, in sizes
    {"Ropa", "Polera %k %s %m",
     {"básica", "cuello V", "manga larga", "deportiva", "estampada de llama", "tipo polo"},
     {"Textil Cochabamba", "Hilos del Sur"},
     {{"blanca", 100}, {"negra", 100}, {"azul marino", 100}, {"gris", 100}, {"roja", 100},
      {"verde", 105}},
     6500, Sold::sized},
    {"Ropa", "Chompa %k %s %m",
     {"de alpaca", "de lana", "de hilo", "con capucha", "cuello alto"},
     {"Tejidos Illampu", "Alpaca Real"},
     {{"café", 100}, {"gris", 100}, {"beige", 100}, {"negra", 100}, {"azul", 100},
      {"guinda", 105}},
     18000, Sold::sized},
    {"Ropa", "Pantalón %k %s %m", {"jean", "de tela", "deportivo", "cargo"},
     {"Textil Cochabamba", "Hilos del Sur"},
     {{"azul", 100}, {"negro", 100}, {"gris", 100}, {"café", 100}}, 15000, Sold::sized},
    {"Ropa", "Buzo %k %s %m", {"deportivo", "de algodón", "escolar"},
     {"Textil Cochabamba", "Hilos del Sur"},
     {{"azul", 100}, {"negro", 100}, {"gris", 100}, {"rojo", 100}}, 12000, Sold::sized},
    {"Ropa", "Chamarra %k %s %m", {"impermeable", "de jean", "polar", "de cuero"},
     {"Tejidos Illampu", "Hilos del Sur"},
     {{"negra", 100}, {"azul", 100}, {"verde olivo", 100}, {"café", 110}}, 26000, Sold::sized},
    {"Ropa", "%k %s %m",
     {"Medias de algodón pack x3", "Medias de lana", "Gorro de lana", "Chalina de alpaca",
      "Guantes de lana", "Ch'ullu tejido", "Poncho de lana", "Gorra deportiva",
      "Cinturón de cuero"},
     {"Tejidos Illampu", "Alpaca Real", "Textil Cochabamba"},
     {{"color negro", 100}, {"color gris", 100}, {"color café", 100}, {"multicolor", 115}},
     5000},

    // Gifts
    {"Regalos", "Peluche %k %s %m",
     {"llama", "alpaca", "cóndor", "jucumari", "oso", "perrito", "gatito", "unicornio",
      "vicuña"},
     {"Juguetería Andina", "Peluches Lindos"},
     {{"pequeño", 60}, {"mediano", 100}, {"grande", 180}}, 6000},
    {"Regalos", "Taza %k %m %s",
     {"con diseño de aguayo", "con frase", "pintada a mano", "térmica", "mágica",
      "de La Paz", "de Sucre"},
     {"Arte Andino", "Regalos del Alma"}, {{"300 ml", 100}, {"450 ml", 130}}, 3500},
    {"Regalos", "%k %m %s",
     {"Vela aromática de vainilla", "Vela aromática de lavanda", "Portarretrato",
      "Cuadro decorativo", "Aguayo decorativo", "Muñeca de cholita", "Caja de regalo",
      "Bolsa de regalo", "Tarjeta de cumpleaños", "Tarjeta de aniversario", "Globo metálico",
      "Llavero de llama", "Imán de la ciudad", "Alcancía de cerámica", "Set de mates de cerámica"},
     {"Arte Andino", "Regalos del Alma", "Detalles"}, {{"", 100}, {"edición especial", 160}},
     3000},

    // Stationery
    {"Librería", "Cuaderno %k %m %s",
     {"cuadriculado", "rayado", "de dibujo", "universitario", "espiral cuadriculado",
      "pentagramado"},
     {"Escolar Andino", "Papelera Illimani", "Libreta Feliz"},
     {{"50 hojas", 60}, {"100 hojas", 100}, {"200 hojas", 180}}, 900},
    {"Librería", "%k %m %s",
     {"Bolígrafo azul", "Bolígrafo negro", "Bolígrafo rojo", "Lápiz negro HB", "Goma de borrar",
      "Tajador", "Regla de 30 cm", "Tijera escolar", "Pegamento en barra", "Corrector líquido",
      "Marcador permanente", "Resaltador amarillo", "Plastilina", "Témperas",
      "Colores de madera", "Crayones"},
     {"Escolar Andino", "Arcoíris", "Trazo"}, {{"", 100}, {"pack de 6", 520}}, 450},
    {"Librería", "Papel bond %k %m %s", {"tamaño carta", "tamaño oficio", "A4"},
     {"Papelera Illimani", "Trazo"}, {{"100 hojas", 25}, {"resma de 500 hojas", 100}}, 4500},

    // Household
    {"Hogar", "Foco LED %k %m %s", {"luz fría", "luz cálida"}, {"Luz Andina", "Brillante"},
     {{"9 W", 100}, {"12 W", 130}, {"18 W", 180}}, 1500},
    {"Hogar", "Pilas %k %m %s", {"AA", "AAA", "D", "de 9 V"}, {"Energía Total", "Voltio"},
     {{"pack de 2", 100}, {"pack de 4", 180}}, 1200},
    {"Hogar", "%k %m %s",
     {"Fósforos", "Velas blancas", "Encendedor", "Vaso de vidrio", "Plato hondo", "Plato llano",
      "Taza de peltre", "Olla de aluminio", "Sartén antiadherente", "Termo", "Táper plástico",
      "Cuchara de palo", "Colador", "Jarra plástica", "Extensión eléctrica", "Cinta aislante",
      "Pegamento instantáneo", "Clavos"},
     {"Hogar Útil", "Casa Bonita"}, {{"", 100}, {"pack de 3", 270}}, 1800},

    // Weighed fresh goods
    {"Frutas y verduras", "%k",
     {"Papa holandesa", "Papa imilla negra", "Papa runa", "Papaliza", "Oca", "Camote", "Yuca",
      "Cebolla", "Tomate", "Zanahoria", "Arveja verde", "Haba verde", "Locoto", "Ají verde",
      "Repollo", "Brócoli", "Pepino", "Zapallo", "Ajo", "Vainita", "Beterraga", "Nabo"},
     noBrand, oneSize, 600, Sold::weighed},
    {"Frutas y verduras", "%k",
     {"Plátano", "Manzana", "Naranja", "Mandarina", "Limón", "Palta", "Papaya", "Uva",
      "Durazno", "Frutilla", "Tumbo", "Chirimoya", "Maracuyá", "Sandía", "Pera", "Piña",
      "Achachairú", "Guayaba"},
     noBrand, oneSize, 1200, Sold::weighed},
    {"Carnes", "%k",
     {"Carne molida de res", "Carne de res para guiso", "Lomo de res", "Costilla de res",
      "Pecho de res", "Carne de llama", "Charque de llama", "Costilla de cerdo",
      "Chuleta de cerdo", "Chorizo chuquisaqueño"},
     noBrand, oneSize, 5200, Sold::weighed},
    {"Carnes", "%k",
     {"Pollo entero", "Pechuga de pollo", "Pierna de pollo", "Alas de pollo", "Salchicha",
      "Mortadela", "Jamón", "Hígado de res"},
     noBrand, oneSize, 2800, Sold::weighed},
};
// clang-format on

std::string trimmedSpaces(const std::string& text) {
    // Empty kinds, brands and sizes leave gaps in a filled-in pattern, such as two spaces after
    // "Arroz", which have to read and compare as one. Working byte by byte does no harm to
    // accented letters, as no byte of a longer UTF-8 character equals a space.
    std::string out;
    for (const char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Walks the pattern once and never scans what it puts in, so the percent sign in the kind "amargo
// 70 %" is copied as it is. Kind "Integral", brand "Don Fermín" and size "1 kg" in "Arroz %k %m
// %s" give "Arroz Integral Don Fermín 1 kg".
std::string nameOf(const Family& family, const char* kind, const char* brand, const Size& size) {
    std::string name;
    for (const char* p = family.pattern; *p; ++p) {
        // A percent sign at the very end has no letter after it and is copied like any other
        // character, which also keeps p from stepping past the closing zero.
        if (*p == '%' && p[1]) {
            ++p;
            name += *p == 'k' ? kind : *p == 'm' ? brand : *p == 's' ? size.label : "";
        } else {
            name += *p;
        }
    }
    name = trimmedSpaces(name);
    // Raises a first letter from a to z, for patterns that begin with a placeholder. An accented
    // first letter is more than one byte in UTF-8 and stays as it is.
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = char(name[0] - 'a' + 'A');
    return name;
}

// One possible product before the shuffle. The family and brand pointers lead to the constant
// table and its texts, which last as long as the program, while the name is built for each
// candidate and so is held by value. The cents are the base price, before the draw and the
// rounding in addTo.
struct Candidate {
    const Family* family;
    std::string name;
    const char* brand;
    int cents;
};

// Every product the families make, once per name and never under a name the data files give,
// in table order.
std::vector<Candidate> candidates(std::set<std::string> seen) {
    std::vector<Candidate> out;
    for (const Family& family : families)
        for (const char* kind : family.kinds)
            for (const char* brand : family.brands)
                for (const Size& size : family.sizes) {
                    // Sizes change fastest, then brands, then kinds. The fixed order matters
                    // because the shuffle in addTo works on positions: a row added or moved in the
                    // table changes which products come out.
                    std::string name = nameOf(family, kind, brand, size);
                    // insert both asks for and claims the name, and second is false when it was
                    // there already. QString lowers accented capitals too, so names that differ
                    // only in case count as one.
                    if (seen.insert(QString::fromStdString(name).toLower().toStdString()).second)
                        out.push_back(
                            {&family, std::move(name), brand, family.cents * size.percent / 100});
                }
    return out;
}

// Prices end in 10 centavos below 10 Bs and in 50 centavos above.
int shopPrice(int cents) {
    // Rounds to the nearest step by adding half of it before the whole division: 544 gives 540,
    // and 1133 gives 1150. The step is chosen before rounding, so 997 still uses 10 and becomes
    // 1000. The lower limit of one step keeps a tiny price from becoming 0.
    const int step = cents < 1000 ? 10 : 50;
    return std::max(step, (cents + step / 2) / step * step);
}

std::string money(long long cents) {
    return amounts::money(std::int64_t(cents) * 1000);
}

std::string quantity(long long thousandths) {
    return amounts::quantity(std::int64_t(thousandths));
}

// Starts from 0, so in an empty table of categories or units the first new id is 1. No company is
// named in the call, since a new id has to be free across all companies and not just in this one.
long long largestId(const Store& store, std::string_view table) {
    long long most = 0;
    for (const Json* r : store.rows(table))
        most = std::max(most, row::id(*r));
    return most;
}

// Stock of one warehouse, in thousandths: weighed goods by the quarter kilo.
long long stockIn(Dice& dice, bool weighed, long long least, int state) {
    const long long step = weighed ? 250 : 1000;
    switch (state) {
    case 0: // sold out, a few sold past what was counted
        // One in four goes below zero, by 1 to 3 whole pieces or kilos; the others are exactly 0.
        return dice.chance(25) ? -(1 + dice.below(3)) * 1000 : 0;
    case 1: // low: at or under the minimum
        // With least 5000 this gives 1000 to 5000 for pieces and 750 to 4750 for weighed goods,
        // where the quarter taken off still leaves the amount above 0. The inner max keeps below()
        // from getting 0 when least is under 1000.
        return (1 + dice.below(std::max(1LL, least / 1000))) * 1000 - (weighed ? step : 0);
    default:
        // Above the minimum by at least one step: 1 to 90 pieces, or 0.25 to 40 kg.
        return least + (1 + dice.below(weighed ? 160 : 90)) * step;
    }
}

} // namespace

// The last digit of an EAN-13 barcode, worked out from the twelve before it with weights 1 and 3
// in turn from the left. It expects twelve characters from 0 to 9 and does not check them; what
// comes after the twelfth is ignored. "777300001001" sums to 7 + 21 + 7 + 9 + 1 + 3 = 48, which
// gives 2. The outer remainder turns 10 into 0 when the sum is a multiple of 10.
int checkDigit(std::string_view digits) {
    int sum = 0;
    for (std::size_t i = 0; i < digits.size() && i < 12; ++i)
        sum += (digits[i] - '0') * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

// Has to run once the data files' rows are in the store, since it reads the company, the
// warehouses and everything already taken from there. It throws std::runtime_error when the
// families make too few names or when a code or barcode is in use.
void addTo(Store& store) {
    const Json* company = nullptr;
    for (const Json* org : store.rows("organizations"))
        if (!company && row::text(*org, "vertical") == "RETAIL")
            company = org;
    if (!company)
        return;
    // Copied out before anything is added, and company is not read again after that, so it does
    // not matter whether adding rows moves the one it points to.
    const long long orgId = row::id(*company);

    // The company's categories and units by name, made when missing.
    std::map<std::string, const CategoryLook*> looks;
    for (const CategoryLook& look : categories)
        looks[look.name] = &look;
    // Starts from what the company has. emplace keeps the first of two categories with the same
    // name, and the products go to that one.
    std::map<std::string, long long> categoryIds;
    for (const Json* c : store.rows("categories", orgId))
        categoryIds.emplace(row::text(*c, "name"), row::id(*c));
    long long nextCategory = largestId(store, "categories") + 1;
    for (const CategoryLook& look : categories)
        if (!categoryIds.count(look.name)) {
            // Has to come before the row is added, as nextCategory++ there moves on to the next
            // id.
            categoryIds[look.name] = nextCategory;
            store.add("categories", {{"id", nextCategory++},
                                     {"organization_id", orgId},
                                     {"name", look.name},
                                     {"color", look.color}});
        }
    // Key false is the unit for pieces and true the one for weighed goods, so a product looks its
    // unit up with its weighed flag.
    std::map<bool, long long> unitIds; // by allows_decimals
    // Only a real true counts as allowing decimals, so a unit without the field is taken for
    // pieces. The first of each sort wins.
    for (const Json* u : store.rows("units", orgId))
        unitIds.emplace(row::value(*u, "allows_decimals") == true, row::id(*u));
    long long nextUnit = largestId(store, "units") + 1;
    // Both keys exist after this loop, which the at() in the product's row relies on. False comes
    // first, so when both are missing the unit for pieces gets the lower id.
    for (const bool decimals : {false, true})
        if (!unitIds.count(decimals)) {
            unitIds[decimals] = nextUnit;
            store.add("units", {{"id", nextUnit++},
                                {"organization_id", orgId},
                                {"name", decimals ? "Kilogramo" : "Unidad"},
                                {"symbol", decimals ? "kg" : "u"},
                                {"allows_decimals", decimals}});
        }

    // Codes are folded to upper case, like the made ones, so a code in small letters from the data
    // files still clashes. Barcodes are compared as they are.
    std::set<std::string> takenCodes;
    std::set<std::string> takenBarcodes;
    std::set<std::string> takenNames; // in lower case
    long long position = 0;
    long long variantId = 0;
    // Goes over the products of other companies too: the made codes, barcodes, names and ids have
    // to be new in the whole store.
    for (const Json* p : store.rows("products")) {
        takenCodes.insert(QString::fromStdString(row::text(*p, "code")).toUpper().toStdString());
        takenBarcodes.insert(row::text(*p, "barcode"));
        takenNames.insert(QString::fromStdString(row::text(*p, "name")).toLower().toStdString());
        // The position is counted per company, so other companies' products do not push it up. The
        // made products follow after the largest one found.
        if (row::integer(*p, "organization_id") == orgId)
            position = std::max(position, row::integer(*p, "pos_position"));
        // Variant ids run in one series across all products, so the largest has to be known before
        // the first new one is given.
        for (const auto& v : row::value(*p, "variants"))
            variantId = std::max(variantId, row::id(v));
    }
    // A round number past the data files' products, so the made-up ids read apart.
    const long long firstId = (largestId(store, "products") / 1000 + 1) * 1000 + 1;
    // The order counts: the first warehouse gets a stock entry for each made product, while later
    // ones can be left out.
    std::vector<long long> warehouses;
    for (const Json* w : store.rows("warehouses", orgId))
        warehouses.push_back(row::id(*w));

    std::vector<Candidate> all = candidates(takenNames);
    // Stops before anything is drawn, as the loop below indexes all up to productCount. With
    // productCount above 0 it also means that all is not empty, so all.size() - 1 cannot wrap
    // round.
    if (all.size() < std::size_t(productCount))
        throw std::runtime_error("made-up catalog: the families make only " +
                                 std::to_string(all.size()) + " products");
    // A fixed shuffle, so that the counter's first page mixes every aisle.
    Dice dice(0x7A11E5C0FFEEULL);
    // Swaps each place from the last down with one at or before it, which may be itself. It draws
    // once for each place but the first, and the number of places depends on the families and the
    // taken names, so one name more or less can change the whole catalog.
    for (std::size_t i = all.size() - 1; i > 0; --i)
        std::swap(all[i], all[std::size_t(dice.below(static_cast<long long>(i) + 1))]);

    // The products share one Dice, so a draw added, removed or moved in this loop changes that
    // product and those that follow. The draws are, in order: barcode, price, cost, bulk price,
    // minimum, state, stock, picture, published.
    for (int n = 0; n < productCount; ++n) {
        const Candidate& made = all[std::size_t(n)];
        const Family& family = *made.family;
        const CategoryLook& look = *looks.at(family.category);
        const long long id = firstId + n;
        const bool weighed = family.sold == Sold::weighed;

        // Product 1001 in Abarrotes gets ABA-1001. The id alone makes the code unique among the
        // made ones; the prefix only shows the category.
        const std::string code = std::string(look.prefix) + "-" + std::to_string(id);
        Json barcode;
        // Weighed goods never get a barcode, and about 4 in 100 of the others go without, which
        // leaves barcode null. The test of weighed comes first, so weighed goods use up no draw
        // here.
        if (!weighed && !dice.chance(4)) {
            // The shop's own range, then the id: unique while ids stay under 10^8.
            std::string twelve = std::to_string(id);
            // Fills the id up to eight digits: 1001 becomes 00001001 and, with 7773 in front,
            // 777300001001. With its check digit 2 the barcode reads 7773000010012. The min keeps
            // the unsigned subtraction from wrapping when the id is longer than eight digits.
            twelve =
                "7773" + std::string(8 - std::min<std::size_t>(8, twelve.size()), '0') + twelve;
            barcode = twelve + char('0' + checkDigit(twelve));
        }
        // is_string() has to come before the lookup: a null barcode cannot be turned into the text
        // that count() takes and would throw.
        if (takenCodes.count(code) || (barcode.is_string() && takenBarcodes.count(barcode)))
            throw std::runtime_error("made-up catalog: the data files already use " + code);

        // Moves the base price to between 85 and 125 % of itself: 1100 at 103 % is 1133, rounded
        // to 1150. The multiplication has to come before the division, since 103 / 100 alone would
        // be 1.
        const int price = shopPrice(made.cents * int(85 + dice.below(41)) / 100);
        // 60 to 80 % of the final price, so the cost stays below it. It is not rounded to shop
        // steps: 1150 at 70 % is 805.
        const int cost = price * int(60 + dice.below(21)) / 100;
        // About 35 in 100 have a lower price in bulk, and the others repeat the normal one. 93 %
        // of 1150 is 1069, rounded to 1050. Since price is itself on a step, the rounding never
        // lifts the bulk price above it.
        const int bulk = dice.chance(35) ? shopPrice(price * 93 / 100) : price;
        // The minimum is 5 to 20 kg for weighed goods and 2 to 12 pieces for the rest, in whole
        // thousands, so stockIn can divide it by 1000 without a remainder.
        const long long least = (weighed ? 5 + dice.below(16) : 2 + dice.below(11)) * 1000;

        // Most are well stocked; a few sold out, some low, some kept in one place only.
        const long long roll = dice.below(100);
        // Of the rolls, 0 to 2 mean sold out, 3 to 14 low and 15 to 99 well stocked. The results
        // are the cases of stockIn.
        const int state = roll < 3 ? 0 : roll < 15 ? 1 : 2;
        Json stock = Json::object();
        for (std::size_t w = 0; w < warehouses.size(); ++w) {
            // A later warehouse is left out on about 22 of 100 draws and then has no entry at all,
            // rather than a zero. The first one is never left out and takes no draw here.
            if (w > 0 && dice.chance(22))
                continue;
            // The first warehouse takes the product's state. A later one follows it on half of the
            // draws and is otherwise well stocked, so a product can be sold out in one place and
            // at hand in another.
            stock[std::to_string(warehouses[w])] =
                quantity(stockIn(dice, weighed, least, w == 0 || dice.chance(50) ? state : 2));
        }

        Json variants = Json::array();
        // variantId goes on from the largest id found above and is not reset for each product. M
        // is the default, and XL alone carries a price_delta. The comparisons go through
        // std::string because == on two char pointers would compare addresses.
        if (family.sold == Sold::sized)
            for (const char* size : {"S", "M", "L", "XL"})
                variants.push_back({{"id", ++variantId},
                                    {"name", size},
                                    {"price_delta", std::string(size) == "XL" ? "5.00" : "0.00"},
                                    {"is_default", std::string(size) == "M"},
                                    {"enabled", true}});

        // The entries of a braced list are evaluated from first to last, so the picture draws
        // before published does, and swapping the two changes the catalog. About 45 in 100 get a
        // picture path, and about 8 in 100 are not published. An empty brand becomes null, and so
        // does option_name when there are no variants.
        store.add("products", {{"id", id},
                               {"organization_id", orgId},
                               {"code", code},
                               {"barcode", barcode},
                               {"name", made.name},
                               {"description", nullptr},
                               {"kind", "PRODUCT"},
                               {"brand", *made.brand ? Json(made.brand) : Json()},
                               {"image_url", dice.chance(45) ? Json(pictures::pathOf(id)) : Json()},
                               {"cost", money(cost)},
                               {"price", money(price)},
                               {"price_bulk", money(bulk)},
                               {"tracks_stock", true},
                               {"min_stock", quantity(least)},
                               {"enabled", true},
                               {"published", !dice.chance(8)},
                               {"tracks_margin", true},
                               {"category_id", categoryIds.at(family.category)},
                               {"unit_id", unitIds.at(weighed)},
                               {"pos_position", ++position},
                               {"option_name", variants.empty() ? Json() : Json("Talla")},
                               {"variants", variants},
                               {"modifier_groups", Json::array()},
                               {"stock", stock}});
    }
}

} // namespace made_up_catalog
