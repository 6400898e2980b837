// The program's one presentation call: the whole Surface, 1:1, at the client
// area's corner, described by SurfaceHeader. The layers present these bits and
// no others, so any other call is refused.
#include "platform/shared/layer.h"
#include "render/surface.h"

bool IsWholeSurfaceCall(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc,
                        int ySrc, int SrcWidth, int SrcHeight, const void* lpBits,
                        const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
  if (!IsLiveDC(hdc)) return false;
  if (xDest != 0 || yDest != 0 || xSrc != 0 || ySrc != 0) return false;
  if (DestWidth != SurfaceWidth || SrcWidth != SurfaceWidth) return false;
  if (DestHeight != SurfaceHeight || SrcHeight != SurfaceHeight) return false;
  if (lpBits != Surface || !lpbmi || iUsage != DIB_RGB_COLORS || rop != SRCCOPY) return false;
  const BITMAPINFOHEADER& header = lpbmi->bmiHeader;
  return header.biSize == sizeof(BITMAPINFOHEADER) && header.biWidth == SurfaceWidth &&
         header.biHeight == -SurfaceHeight && header.biPlanes == 1 && header.biBitCount == 32 &&
         header.biCompression == BI_RGB;
}
