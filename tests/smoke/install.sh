#!/bin/sh
# Installs the build into a temporary DESTDIR and uses the installed tree only: its files are in
# place (and the display server's private headers are not), its desktop files validate, a program
# built with pkg-config against the installed ylib shows a YTextControl, the installed tamblet
# starts on a private Xvfb, and the installed file-manager action hands a folder to it.
# Usage: install.sh BIN_DIR
set -u

bin_dir=${1:?usage: install.sh BIN_DIR}
build=$(cd "$bin_dir/.." && pwd)
here=$(cd "$(dirname "$0")" && pwd)

. "$here/lib/desktop.sh"
smoke_desktop tamblet "$bin_dir"
smoke_name=install

stage=$work/stage
DESTDIR=$stage cmake --install "$build" >"$work/install.log" 2>&1 \
	|| { cat "$work/install.log"; fail "cmake --install failed"; }
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
root=$stage$prefix

for file in bin/tamblet bin/msgdump lib/tamblet/tamblet lib/tamblet/system/Tracker \
	lib/tamblet/add-ons/Tracker/Tamblet lib/tamblet/open-in-tamblet "$libdir/libkit.so" \
	"$libdir/libylib.so" "$libdir/pkgconfig/kit.pc" "$libdir/pkgconfig/ylib.pc" \
	"$libdir/cmake/ylib/ylibConfig.cmake" "$libdir/cmake/kit/kitConfig.cmake" \
	include/kit/Window.h include/kit/KeyCodes.h include/ylib/YTextControl.h \
	share/applications/org.tessel.Tamblet.desktop share/metainfo/org.tessel.Tamblet.metainfo.xml \
	share/icons/hicolor/16x16/apps/tamblet.png share/icons/hicolor/256x256/apps/tamblet.png \
	share/man/man1/tamblet.1 share/man/man1/msgdump.1 share/doc/tamblet/add-on.html \
	share/file-manager/actions/org.tessel.Tamblet.open-in-tamblet.desktop \
	share/kit/apps/application_x-vnd.tessel.tamblet; do
	[ -e "$root/$file" ] || fail "$file is not installed"
done
for private in Backend.h Painter.h ServerFont.h ServerLink.h X11Backend.h TestDesktop.h \
	RosterSocket.h; do
	[ ! -e "$root/include/kit/$private" ] || fail "the private header $private is installed"
done

if command -v desktop-file-validate >/dev/null 2>&1; then
	desktop-file-validate "$root/share/applications/org.tessel.Tamblet.desktop" \
		|| fail "the desktop entry does not validate"
fi
if command -v appstreamcli >/dev/null 2>&1; then
	appstreamcli validate --no-net "$root/share/metainfo/org.tessel.Tamblet.metainfo.xml" \
		>"$work/appstream.log" 2>&1 || { cat "$work/appstream.log"; fail "the metainfo does not validate"; }
fi

# Every public header compiles with the installed headers alone, and a program links and runs.
ls "$root/include/kit" | sed 's/.*/#include <&>/' >"$work/all-headers.cpp"
ls "$root/include/ylib" | sed 's/.*/#include <&>/' >>"$work/all-headers.cpp"
export PKG_CONFIG_PATH="$root/$libdir/pkgconfig"
# A sanitizer build's libraries need the program built with the same sanitizer.
build_flags="$(sed -n 's/^CMAKE_CXX_FLAGS:STRING=//p' "$build/CMakeCache.txt")"
flags=$(pkg-config --cflags --libs ylib) || fail "pkg-config does not know ylib"
c++ -std=c++20 -fsyntax-only $(pkg-config --cflags ylib) "$work/all-headers.cpp" \
	>"$work/headers.log" 2>&1 || { cat "$work/headers.log"; fail "the installed headers do not compile"; }
# shellcheck disable=SC2086 # pkg-config's flags are words
c++ -std=c++20 $build_flags -o "$work/ylib-user" "$here/install/ylib-user.cpp" $flags \
	-Wl,-rpath,"$root/$libdir" >"$work/build.log" 2>&1 \
	|| { cat "$work/build.log"; fail "a program does not build against the installed ylib"; }
shown=$(HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" KIT_BACKEND=headless "$work/ylib-user" \
	2>"$work/ylib-user.err")
[ "$shown" = 'shown "ls -l"' ] \
	|| fail "the program built against ylib printed: $shown $(cat "$work/ylib-user.err")"

# The installed tamblet, then the installed action on a folder, as a file manager runs it.
bin_dir=$root
smoke_run bin/tamblet
wait_for 100 xdotool search --name "^alert$" || fail "the installed tamblet shows no welcome alert"
press_until_gone "^alert$" Return
wait_for 100 xdotool search --name "^Tamblet  \[1\]" || fail "the installed tamblet opened no window"
mkdir -p "$work/home/handed over"
smoke_run lib/tamblet/open-in-tamblet "$work/home/handed over"
wait_for 100 xdotool search --name "^Tamblet  \[1\].*handed over" \
	|| fail "the folder did not become the window's work directory: $(xdotool search --name Tamblet getwindowname %@ 2>&1)"
echo "PASS: the installed tree builds a ylib program, and its tamblet takes a folder from the add-on"
