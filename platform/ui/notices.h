#pragma once

// Shows what a widget-free operation reported: each notice as its box, in order.

#include "platform/notice.h"

namespace corvane {

void ShowNotice(const Notice& notice);
void ShowNotices(const Notices& notices);

}  // namespace corvane
