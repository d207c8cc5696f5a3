/*
 * Hands the process arguments to the application's Main and returns its result.
 */
#include "app/main_entry.h"

int main(int argc, char** argv) { return game::app::Main(argc, argv); }
