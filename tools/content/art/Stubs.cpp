#include "tools/content/art/Parts.h"
namespace content::art {
void menuJobs(const Pack&, Jobs&) {}
void menuRows(Rows&) {}
void dialogueJobs(const Pack&, Jobs&) {}
void dialogueRows(Rows&) {}
void dataJobs(const Pack&, Jobs&) {}
void dataRows(Rows&) {}
}
