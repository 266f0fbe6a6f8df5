#pragma once
// The results file "red.sal" of the work folder read through, and the results
// window shown again at its remembered place.

namespace ombrex::NETS {

// A file that cannot be opened is told to the user and shows nothing.
void MuestraRedSal();

} // namespace ombrex::NETS
