// StretchDIBits and the one presentation policy of both layers. The program's
// one call is the whole Surface, 1:1, at the client area's corner, described by
// SurfaceHeader; the layers present these bits and no others, so any other call
// is refused. The program presents the whole surface on every pass, as it must
// on Windows, but sending 5 MB to the system every 2 ms would be nearly all the
// cost of a window at rest. So the policy sends all of it the first time, and
// then only the rectangle the core's record says was written since, together
// with what the system asked to have drawn again; a pass after which nothing
// changed sends nothing, and the window still always shows the whole surface.
// That record is why this file includes render/surface.h.
#include <algorithm>

#include "platform/shared/layer.h"
#include "render/surface.h"

static bool PresentedOnce;
static SurfaceArea AskedFor = NoSurfaceArea;  // asked for by the system, not yet sent

void ForgetPresentations() {
  PresentedOnce = false;
  AskedFor = NoSurfaceArea;
}

void AskToRedraw(int x, int y, int width, int height) {
  // Parts of a window larger than the surface have nothing of it to show.
  const int32_t left = std::max(x, 0), top = std::max(y, 0);
  const int32_t right = std::min(x + width, SurfaceWidth);
  const int32_t bottom = std::min(y + height, SurfaceHeight);
  if (left >= right || top >= bottom) return;
  AskedFor = JoinAreas(AskedFor, {left, top, right, bottom});
}

static bool IsWholeSurfaceCall(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight,
                               int xSrc, int ySrc, int SrcWidth, int SrcHeight, const void* lpBits,
                               const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
  if (!IsLiveDC(hdc)) return false;
  if (xDest != 0 || yDest != 0 || xSrc != 0 || ySrc != 0) return false;
  if (DestWidth != SurfaceWidth || SrcWidth != SurfaceWidth) return false;
  if (DestHeight != SurfaceHeight || SrcHeight != SurfaceHeight) return false;
  if (lpBits != Surface || !lpbmi || iUsage != DIB_RGB_COLORS || rop != SRCCOPY) return false;
  const BITMAPINFOHEADER& header = lpbmi->bmiHeader;
  const SurfaceHeaderRecord& values = SurfaceHeaderValues;
  return header.biSize == values.biSize && header.biWidth == values.biWidth &&
         header.biHeight == values.biHeight && header.biPlanes == values.biPlanes &&
         header.biBitCount == values.biBitCount && header.biCompression == values.biCompression;
}

// What this presentation sends: all of the surface the first time, then what
// was written and what was asked for, as one rectangle.
static SurfaceArea TakeAreaToPresent() {
  SurfaceArea area = JoinAreas(TakeWrittenArea(), AskedFor);
  if (!PresentedOnce) area = {0, 0, SurfaceWidth, SurfaceHeight};
  PresentedOnce = true;
  AskedFor = NoSurfaceArea;
  return area;
}

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc,
                         int ySrc, int SrcWidth, int SrcHeight, const void* lpBits,
                         const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
  if (!IsWholeSurfaceCall(hdc, xDest, yDest, DestWidth, DestHeight, xSrc, ySrc, SrcWidth, SrcHeight,
                          lpBits, lpbmi, iUsage, rop))
    return 0;
  if (!ActiveSystem().PreparePresentation()) return 0;
  const SurfaceArea area = TakeAreaToPresent();
  if (area.Left < area.Right && area.Top < area.Bottom) ActiveSystem().PresentArea(area);
  return SurfaceHeight;
}
