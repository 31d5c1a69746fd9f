#pragma once

// The desk's texts name the fonts of a Chinese office desktop (宋体, 黑体). Where no font of that name is
// installed, fontconfig picks one by the locale, so the same report would print other lines under
// zh_CN than under C: each such name stands for one named, installed font instead. Installing twice
// changes nothing.
namespace FontSubstitutes {

void install();

} // namespace FontSubstitutes
