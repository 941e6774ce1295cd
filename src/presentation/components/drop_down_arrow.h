#pragma once

class QComboBox;

namespace vesparo {

class IconView;

// The theme draws a field drop-down (variant "field") as a plain outlined box; this gives it its arrow at
// the right end, in the theme's colours, so it reads as a choice and not as a text field. The arrow
// follows the box's size and lets clicks through. Returns the arrow, owned by the box.
IconView *addDropDownArrow(QComboBox *box);

} // namespace vesparo
