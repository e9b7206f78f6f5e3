// Starting other scripts, debug prints, closing and the rich presence.
#include "KovarLuaRows.h"

namespace kovar {

void addControlRows(Rows& rows) {
    (void)rows;
}

} // namespace kovar
