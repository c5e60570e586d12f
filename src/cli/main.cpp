// zorv-cli: the command-line front end. Finds the command named by the first argument in
// the table below and runs it; a new command is one file and one line of the table.
#include "cli/command.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

using zorv::cli::Command;

const std::vector<const Command*>& commands() {
    static const std::vector<const Command*> table = {
        &zorv::cli::sqlCommand(),
        &zorv::cli::upgradeCommand(),
        &zorv::cli::templateCommand(),
        &zorv::cli::repairCommand(),
        &zorv::cli::exerciseCommand(),
    };
    return table;
}

void printHelp(std::ostream& out) {
    out << "Uso: zorv-cli COMANDO [OPCIONES]\n\nComandos:\n";
    for (const Command* c : commands())
        out << "  " << c->name << "\t" << c->summary << "\n";
    out << "\n'zorv-cli COMANDO --help' muestra las opciones de cada comando.\n";
}

const Command* findCommand(const std::string& name) {
    for (const Command* c : commands())
        if (name == c->name) return c;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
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
    args.erase(args.begin());
    return command->run(args, std::cout, std::cerr);
}
