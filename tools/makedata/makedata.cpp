// Placeholder until the datafile builder lands: writes nothing.
int main() { return 0; }
