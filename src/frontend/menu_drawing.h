// Drawing pieces shared by the menu pages: row bands, letters, formation
// name cells, digits and the gradation strips.
#pragma once

#include <cstdint>

// Alpha blending at `fraction` of a panel's alpha (0..1).
void SetPanelBlend(float panelAlpha, float fraction = 1.0f);
// A row band from `top` to `bottom`: the cursor row in the highlight colour at
// the panel's alpha, the others black at a quarter of it, with black edges.
void DrawRowBand(int top, int bottom, bool cursor, float panelAlpha);
// A name letter centred at (x, y); blanks and codes without a picture draw nothing.
void DrawLetter(int code, int x, int y, double scale);
// A stored name: seven letters from x, `pitch` apart, centred on y.
void DrawName(const int32_t* name, int x, int y, int pitch, double scale);
// The name cell of a formation in "form_name.bmp", top-left at (x, y).
void DrawFormationNameCell(int formationId, int x, int y);
// The extra-stars badge of a formation that gives any, top-left at (x, y).
void DrawExtraStarsBadge(int formationId, int x, int y);
// The "gradation.bmp" strips along y `top` and y `bottom`.
void DrawGradationStrips(int top, int bottom);
// A number's digits right-aligned on the units cell at unitsX, from a sheet
// whose digit d is the cell (cellX + cellPitch * d, cellY, w, h).
void DrawDigits(int value, int unitsX, int y, int pitch, int sheet, int cellX, int cellY, int cellPitch, int cellW,
                int cellH);
// A number in the small digit cells of "replay_item.bmp", 12 px per digit,
// right-aligned on the units cell; `width` > 0 draws that many digits with
// leading zeros.
void DrawSmallDigits(int value, int unitsX, int y, int width = 0);
// A band of the highlight colour from `top` to `bottom` with black edge
// lines, and, when `inset` > 0, an inner band of the menu colour that many
// pixels inside it.
void DrawFramedBand(int top, int bottom, int inset);
// A half-dark band from `top` to `bottom` with the gradation strips at its
// edges: the backdrop of the choice panels and prompts.
void DrawChoiceBackdrop(float alpha, int top, int bottom);
// The formation plate with its name, extra-stars badge and the loaded form
// and caption pictures, centred on y `e`.
void DrawFormationPlate(int id, int e);
// Back to opaque drawing at full brightness.
void EndPageDrawing();
