#pragma once

#include <functional>

class QString;
class PhoneBox;
struct BoxFacts;

// Opens the telephone box once at start-up and reads what the rest of the program needs to know about
// it into facts, logging what the box answered at each step. The questions, how often each is asked and
// which reply is kept follow the box's habits exactly; nothing but the wording of the first log line
// depends on whether the box opened. Each log line goes to appendToLog as it is read.
using LogSink = std::function<void(const QString&)>;
void openPhoneBox(PhoneBox& box, BoxFacts& facts, const LogSink& appendToLog);
