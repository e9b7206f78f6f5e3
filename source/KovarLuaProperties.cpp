// Object properties by name, group members, class statics and drawing order.
#include "KovarLuaRows.h"

namespace kovar {

void addPropertyRows(Rows& rows) {
    (void)rows;
}

} // namespace kovar
