# A display whose pixels are not 32-bit 0xRRGGBB words fails the start-up; the
# connection stays open, so the error box shows there until it is dismissed by
# a click, a key or the window manager's close request.
. "$(dirname "$0")/lib.sh"
while read -r depth dismissal; do
  ScreenDepth=$depth StartDisplay
  StartProbe startup
  WaitForWindow Error
  case "$dismissal" in
    click) timeout 10 xdotool mousemove 800 600 click 1 ;;
    key) timeout 10 xdotool mousemove 800 600 key space ;;
    close) CloseWindow ;;
  esac
  ExpectProbeExit 1
  ExpectOutput "$HERE/expected/depth.txt"
  ExpectErrors "Startup failed."
  StopDisplay
done <<'CASES'
16 click
8 key
15 close
CASES
