#pragma once

// The program's built-in resources live in a static library; this makes sure they are linked and
// registered before the first ":/voicedesk/..." path is opened. Safe to call any number of times.
void ensureResources();
