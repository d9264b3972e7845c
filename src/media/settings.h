// The two fixed passwords of the game, kept here as settings so that nothing
// else spells them out. Both are printable ASCII: Allegro 4.4 on Linux fails to
// reopen many packfiles scrambled with a password holding a byte above 127.
// Never write either of them to a log or to the screen.
#pragma once

// Scrambles gamedata/worldinfo.dat, the file that holds the world key.
#define WORLD_FILE_PASSWORD "k7#Vq2871-Wr!d"

// Scrambles the game datafile 2871.dat (the datafile builder uses it too).
#define DATAFILE_PASSWORD "Dt9$2871:mQx"

// The datafile's name, looked up in the working directory.
#define DATAFILE_NAME "2871.dat"
