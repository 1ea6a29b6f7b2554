#pragma once

// 1 while a print job runs in the program: one print at a time. The print classes set it when
// their job starts and the print engine clears it when the job is over.
inline int giStaAtt = 0;
