/*
 * Runs the command line without the program name and returns run's status.
 */
#include <iostream>

#include "cli.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return velmoran::vyr::cli::run(args, std::cout, std::cerr);
}
