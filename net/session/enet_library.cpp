/*
 * Fills the ENet function table by looking up each listed function in the session libraries.
 */
#include "net/session/enet_library.h"

const EnetFunctions* enetLibrary() {
    return openLibraries<EnetFunctions>(
        {VORN_LIBRARIES_SESSIONS},
        [](OptionalLibraries& library, EnetFunctions& table) { VORN_ENET_FUNCTIONS(VORN_FIND_FUNCTION) });
}
