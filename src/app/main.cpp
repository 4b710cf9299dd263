/*
 * Passes the command line to the desktop host and returns its exit status.
 */
#include "app/host/desktop_host.h"

int main(int argc, char** argv)
{
    return desktopHost::run(argc, argv);
}
