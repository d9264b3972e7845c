// The person-name tables as the tests know them, row by row, kept apart from
// the game's own so that a changed or misspelt row shows.
#pragma once

#include <string>
#include <vector>

// Holds the expected name tables, predicts the name that two random draws give, and checks whether
// a finished name could have come from the tables. A draw picks a row by its remainder modulo the
// table's size, so the order and the number of rows count as much as their spelling. Adding,
// dropping or moving a row changes the predicted names. No entry may hold a blank, since the check
// splits a name at its single blank.
const std::vector<std::string> test_human_first_names = {
    "Jacob",    "Emily",    "Mike",     "Emma",   "Josh",    "Madison",   "Andrew",  "Joseph",   "Abigail",
    "Ethan",    "Alexis",   "Daniel",   "Ashley", "Chris",   "Elizabeth", "Anthony", "Samantha", "Ryan",
    "Sarah",    "John",     "James",    "Dylan",  "Jessica", "Lauren",    "Taylor",  "Zachary",  "Anna",
    "Jennifer", "Calvin",   "Holly",    "Ken",    "Scott",   "Kathy",     "Raymond", "Jason",    "Stephanie",
    "Luke",     "Nicole",   "Danielle", "Seth",   "Erin",    "Antonio",   "Luisa",   "Xavier",   "Robert",
    "Ronald",   "Patricia", "Gregory",  "Jackie", "Matthew", "George",    "Kevin"};

// Nearly alphabetical but not quite: "Bruno" stands before "Black" and "Marsh" after "Thomas".
// Sorting the rows would change which surname a draw picks.
const std::vector<std::string> test_human_surnames = {
    "Adams",     "Aitken",   "Alexander", "Allen",     "Anderson", "Baker",      "Barnes",   "Becker",     "Brown",
    "Bruno",     "Black",    "Burns",     "Bush",      "Cameron",  "Clark",      "Coleman",  "Collins",    "Decker",
    "Dickinson", "Edwards",  "Ferguson",  "Fisher",    "Gibson",   "Gordon",     "Grant",    "Gray",       "Griffin",
    "Hall",      "Hamilton", "Hill",      "Howard",    "Irving",   "Jefferson",  "Jones",    "Kelly",      "King",
    "Lambert",   "Law",      "Lincoln",   "Long",      "Lopez",    "Mackenzie",  "Murphy",   "Myers",      "Nelson",
    "Nicholas",  "Ortiz",    "Parker",    "Patterson", "Perry",    "Pierce",     "Reagan",   "Richardson", "Sanders",
    "Simpson",   "Smith",    "Stevens",   "Thomas",    "Marsh",    "Washington", "Williams", "Young"};

// A const vector at namespace scope has internal linkage, so each source file that includes this
// header gets its own copy of the tables and no duplicate definitions arise at link time.
const std::vector<std::string> test_alien_first_names = {
    "Azhodo",  "Musho",   "Dicob",  "Xenon",  "Zar",    "Tunco",  "Xan",     "Ghengis",  "Firir",  "Wharf",  "Otho",
    "Uxa",     "Zim",     "Usshi",  "Houik",  "Ghaig",  "Nexun",  "Boachek", "Ghaachim", "Xukilo", "Hovoto", "Eyelac",
    "Omufuk",  "Ephozak", "Zorak",  "Moltar", "Axiyad", "Ghadow", "Guntoo",  "Zepozh",   "Ethomo", "Nish",   "Vek",
    "Ichna",   "Cioz",    "Tieph",  "Bebib",  "Jar",    "Ullar",  "Teiric",  "Vebras",   "Noid",   "Zhac",   "Ghaph",
    "Zhulhis", "Banur",   "Qushax", "Ulto",   "Illee",  "Merch",  "Lopar",   "Quank",    "Votham"};

const std::vector<std::string> test_alien_second_names = {
    "Agnar",    "Zodof",   "Sozih",    "Gheshoy", "Phazuv",   "Razop",   "Yocip",   "Jasolh", "Rufazh",
    "Xeghuy",   "Thoruh",  "Budod",    "Xaghilh", "Lhuyik",   "Renes",   "Borid",   "Fejaq",  "Velur",
    "Dacip",    "Thuphiw", "Juhim",    "Lephev",  "Zhumeph",  "Cukesh",  "Lhachan", "Gocif",  "Xacez",
    "Lhiheguv", "Yubipez", "Vexethak", "Yetejir", "Chipifib", "Pukumuz", "Cazh",    "Jaq",    "Dir",
    "Laz",      "Tus",     "Fulh",     "Hak",     "Thux",     "Thaf",    "Zog",     "Shuch",  "Ghox",
    "Gulam",    "Fomix",   "Fuzegh",   "Pitor",   "Khan",     "Phef"};

// The name create_name makes from two draws already taken.
inline std::string test_name_from(bool alien, int first_draw, int second_draw) {
  // The alien tables have 53 and 51 rows, so draws 54 and 102 give rows 1 and 0, "Musho Agnar".
  // The human tables have 52 and 62 rows. Draws are expected to be rand() values: a negative one
  // would be converted to unsigned before the remainder is taken.
  if (alien) {
    return test_alien_first_names[first_draw % test_alien_first_names.size()] + " " +
           test_alien_second_names[second_draw % test_alien_second_names.size()];
  }
  return test_human_first_names[first_draw % test_human_first_names.size()] + " " +
         test_human_surnames[second_draw % test_human_surnames.size()];
}

// What create_name returns next, from the seeded sequence (draws two values).
inline std::string test_next_name(bool alien) {
  // Two statements, because C++ does not fix the order in which function arguments are evaluated;
  // with both calls inside the argument list the first and second word could swap draws.
  const int first = rand();
  const int second = rand();
  return test_name_from(alien, first, second);
}

// Whether `name` is a first word of the race's table, one blank and a
// second word of its table.
inline bool test_name_fits(const std::string& name, bool alien) {
  const size_t blank = name.find(' ');
  // Rejects a name with no blank and one with two or more. A blank at the start or end passes here
  // but leaves an empty word, which no table holds, so the name fails below.
  if (blank == std::string::npos || name.find(' ', blank + 1) != std::string::npos) return false;
  const std::string first = name.substr(0, blank);
  const std::string second = name.substr(blank + 1);
  // One flag picks both tables, so a mixed name such as "Musho Baker" fits neither race.
  const auto& firsts = alien ? test_alien_first_names : test_human_first_names;
  const auto& seconds = alien ? test_alien_second_names : test_human_surnames;
  auto has = [](const std::vector<std::string>& t, const std::string& w) {
    for (const std::string& s : t)
      if (s == w) return true;
    return false;
  };
  return has(firsts, first) && has(seconds, second);
}
