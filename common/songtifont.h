#pragma once

// The form's fonts are 宋体, which only Chinese Windows has under that name. Elsewhere this maps
// it to the same face or to a CJK font with half-width Latin letters, so that captions keep the
// widths the fixed control sizes were made for and Chinese text does not depend on glyph
// fallback. Call it before the window is created; a second call changes nothing.
namespace attendance {

void substituteSongTi();

} // namespace attendance
