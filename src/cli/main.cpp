// zorv-cli: the command-line front end. Finds the command named by the first argument in
// the registry and runs it; a new command is one file that registers itself.
#include "cli/command.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

using zorv::cli::Command;

// A function-local static, so CommandRegistration objects built during the static initialization
// of other files find it already constructed, whatever order those files initialize in.
std::vector<const Command*>& registry() {
    static std::vector<const Command*> table;
    return table;
}

std::vector<const Command*> commands() {
    return zorv::cli::registeredCommands();
}

void printHelp(std::ostream& out) {
    out << "Uso: zorv-cli COMANDO [OPCIONES]\n\nComandos:\n";
    for (const Command* c : commands())
        out << "  " << c->name << "\t" << c->summary << "\n";
    out << "\n'zorv-cli COMANDO --help' muestra las opciones de cada comando.\n";
}

// Linear search of the sorted list for an exact, case-sensitive match on the name.
const Command* findCommand(const std::string& name) {
    for (const Command* c : commands())
        if (name == c->name) return c;
    return nullptr;
}

} // namespace

namespace zorv::cli {

CommandRegistration::CommandRegistration(const Command& command) {
    registry().push_back(&command);
}

// Returns a copy sorted by name, so the help lists commands alphabetically whatever order the
// registrations ran in.
std::vector<const Command*> registeredCommands() {
    std::vector<const Command*> sorted = registry();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command* a, const Command* b) { return std::string(a->name) < b->name; });
    return sorted;
}

} // namespace zorv::cli

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // With no command, the help goes to standard error with failure status; an explicit --help
    // instead goes to standard output with success.
    if (args.empty()) {
        printHelp(std::cerr);
        return zorv::cli::kExitFailure;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        printHelp(std::cout);
        return zorv::cli::kExitOk;
    }
    const Command* command = findCommand(args[0]);
    if (!command) {
        std::cerr << "Comando desconocido: " << args[0] << "\n\n";
        printHelp(std::cerr);
        return zorv::cli::kExitFailure;
    }
    // The command receives only its own arguments, with its name removed.
    args.erase(args.begin());
    return command->run(args, std::cout, std::cerr);
}
