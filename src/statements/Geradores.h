#pragma once
// The generator units of one statement run. Each unit keeps its own period settings (and, in the
// composite statements, the totals one sub-table leaves for the next), so a run holds one of each.

#include "TEnsinoQ1.h"
#include "TEnsinoQ2.h"
#include "TEnsinoQ3.h"
#include "TEnsinoQ4.h"

namespace lumedra::statements {

struct Geradores
{
    TEnsinoQ1 q1;
    TEnsinoQ2 q2;
    TEnsinoQ3 q3;
    TEnsinoQ4 q4;
};

} // namespace lumedra::statements
