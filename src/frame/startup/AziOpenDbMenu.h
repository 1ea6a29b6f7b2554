#pragma once

// The suite's common database, opened on demand from the ini section "Menu".
namespace AziOpenDbMenu
{

// 0 when it went through (the key, or an "Err: " text, is in gsConnMenu), -1 after a failure
// it has reported. A failure releases nothing: the company connection and the menu link stay
// for the windows that are open.
int ApriDbMenu();

} // namespace AziOpenDbMenu
