# Sourced by the scripts that show windows under Wine: an X server of its
# own and a prefix whose fonts show Chinese.
#   start_xvfb                starts Xvfb on the first free display from :90,
#                             exports DISPLAY, sets xvfb_pid
#   stop_wine_and_xvfb        ends $WINEPREFIX's wineserver and that Xvfb
#   prepare_gui_prefix        in $WINEPREFIX, after wineboot

xvfb_pid=
start_xvfb() {
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=:$n
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    sleep 0.05
  done
  echo "Xvfb did not start on :$n" >&2
  return 1
}

stop_wine_and_xvfb() {
  wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}

prepare_gui_prefix() {
  # Wine's own fonts for its dialogs and captions, and 宋体 and the other
  # Chinese faces drawn with WenQuanYi; without them Chinese shows as boxes.
  local fonts=$WINEPREFIX/drive_c/windows/Fonts
  mkdir -p "$fonts"
  cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf \
    /usr/share/wine/fonts/marlett.ttf "$fonts/"
  local reg
  reg=$(mktemp --suffix=.reg)
  {
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for face in SimSun 宋体 NSimSun 新宋体 "Microsoft YaHei" 微软雅黑; do
      printf '"%s"="WenQuanYi Micro Hei"\r\n' "$face"
    done
    # Without a window manager each window that is hidden or closed would
    # wait two seconds for one.
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n'
  } | iconv -f UTF-8 -t GBK >"$reg"
  wine regedit /S "$(winepath -w "$reg" 2>/dev/null)" >/dev/null 2>&1
  rm -f "$reg"
}
