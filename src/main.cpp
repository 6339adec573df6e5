#include "app/interactive_entry.h"

int main(int argc, char** argv) {
    return qr::RunInteractive(argc, argv);
}
