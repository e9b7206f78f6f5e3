/*
 * Empty bodies: calling these leaves the given jobs and rows unchanged.
 */
#include "tools/content/art/Parts.h"
namespace content::art {
void dialogueJobs(const Pack&, Jobs&) {}
void dialogueRows(Rows&) {}
void dataJobs(const Pack&, Jobs&) {}
void dataRows(Rows&) {}
}
