// The password every packfile of gamedata/ is scrambled with. The library
// cannot be asked which one is in force, and our own packer needs to know, so
// it is set here and nowhere else.
#pragma once

// Puts `password` (null for none) in force for the library's packfiles and
// for our own packer.
void set_file_password(const char* password);

// The password in force; null when none.
const char* file_password();
