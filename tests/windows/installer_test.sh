#!/usr/bin/env bash
# Installs the Windows package silently in a Wine prefix of its own, checks the files and the
# uninstall entry, starts the installed app up to its sign-in screen, uninstalls it silently and
# checks that neither files, shortcut nor entry are left.
#   tests/windows/installer_test.sh <package folder (scripts/package-windows' output)> <Windows Qt folder>
# WINE and WINESERVER name the Wine loader and server (default wine and wineserver).
set -euo pipefail

package_dir=$1
qt=$2
wine=${WINE:-wine}
product=Obralin
uninstall_key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

only_file() {
    [ $# -eq 1 ] && [ -f "$1" ] || fail "expected exactly one $(basename "$1") in $package_dir"
    echo "$1"
}
setup=$(only_file "$package_dir"/$product-*-windows-x64-setup.exe)
portable=$(only_file "$package_dir"/$product-*-windows-x64.zip)
version=$(basename "$setup" -windows-x64-setup.exe)
version=${version#"$product-"}
for package in "$portable" "$setup"; do
    echo "$(basename "$package"): $(stat -c %s "$package") bytes"
done

work=$(mktemp -d)
# A fresh prefix, not one shared with other tests: installing, starting and killing the app there
# held up tests running beside it in the same prefix by about a minute.
export WINEPREFIX="$work/prefix"
trap '"${WINESERVER:-wineserver}" -k 2>/dev/null; rm -rf "$work"' EXIT

# Wine's output goes to files: the prefix's system processes, started by whichever program comes
# first, inherit it and outlive the program.
run_wine() {
    "$wine" "$@" </dev/null >"$work/wine.out" 2>"$work/wine.err"
}
wine_output() {
    run_wine "$@" || fail "wine $*: exit code $?: $(cat "$work/wine.err")"
    tr -d '\r' <"$work/wine.out"
}
windows_variable() {
    wine_output cmd /c echo "%$1%"
}
unix_path() {
    wine_output winepath -u "$1"
}
# The values of the uninstall key as "name<TAB>type<TAB>data" lines; fails when there is no key.
uninstall_values() {
    run_wine reg query "$uninstall_key" || return 1
    tr -d '\r' <"$work/wine.out" | sed -n 's/^    \([^ ]*\)    \(REG_[A-Z_]*\)    \?\(.*\)$/\1\t\2\t\3/p'
}
expect_value() {
    local actual
    actual=$(awk -F '\t' -v name="$1" '$1 == name { print $2 " " $3 }' <<<"$values")
    [ "$actual" = "$2 $3" ] || fail "$1 in the uninstall key is '$actual', expected '$2 $3'"
}

uninstall_values >/dev/null && fail "$product is already installed in $WINEPREFIX"
install_dir="$(windows_variable LOCALAPPDATA)\\Programs\\$product"
shortcut=$(unix_path "$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\$product.lnk")

run_wine "$setup" /S || fail "the silent install ended with exit code $?: $(cat "$work/wine.err")"

# The uninstall entry.
values=$(uninstall_values) || fail "no uninstall key after installing"
expect_value DisplayName REG_SZ "$product"
expect_value DisplayVersion REG_SZ "$version"
expect_value Publisher REG_SZ "$product"
expect_value InstallLocation REG_SZ "$install_dir"
expect_value DisplayIcon REG_SZ "$install_dir\\obralin.ico"
expect_value UninstallString REG_SZ "\"$install_dir\\uninstall.exe\""
expect_value QuietUninstallString REG_SZ "\"$install_dir\\uninstall.exe\" /S"
expect_value NoModify REG_DWORD 0x1
expect_value NoRepair REG_DWORD 0x1
estimated=$(awk -F '\t' '$1 == "EstimatedSize" && $2 == "REG_DWORD" { print $3 }' <<<"$values")
unpacked_kib=$(unzip -l "$portable" | awk 'END { print int($1 / 1024) }')
[[ $estimated =~ ^0x[0-9a-f]+$ ]] && [ $((estimated)) -ge "$unpacked_kib" ] ||
    fail "EstimatedSize is '$estimated' KiB, less than the package's $unpacked_kib KiB"

# The installed files are the portable package's, byte for byte, and the uninstaller.
installed=$(unix_path "$install_dir")
unzip -q "$portable" -d "$work/portable"
diff -r -x uninstall.exe "$work/portable/$product" "$installed" >&2 || fail "the installed files differ from the portable package's"
[ -f "$installed/uninstall.exe" ] || fail "no uninstall.exe installed"
[ -f "$shortcut" ] || fail "no Start-menu shortcut $shortcut"

# The installed app, started as the shortcut does, reaches its sign-in screen. Without a display
# it draws offscreen; the platform plugin for that comes from Qt, as the package has no use for it.
# Qt's own painting log tells when the sign-in screen has drawn itself: the app needs no hook.
# Wine hands no QT_ variable of the caller on to Windows programs, but WINEQT_ ones as QT_.
app_log="$work/app.log"
: >"$app_log"
WINEQT_QPA_PLATFORM=offscreen \
    WINEQT_QPA_PLATFORM_PLUGIN_PATH="$(wine_output winepath -w "$qt/plugins/platforms")" \
    WINEQT_FORCE_STDERR_LOGGING=1 \
    WINEQT_LOGGING_RULES="qt.widgets.painting=true" \
    WINEQT_MESSAGE_PATTERN="%{type} %{if-category}%{category}: %{endif}%{message}" \
    "$wine" "$install_dir\\obralin.exe" </dev/null >"$app_log" 2>&1 &
app=$!
until grep -q '^[a-z]* qt.widgets.painting: Drawing .* of LoginScreen(0x[0-9a-f]*, name="loginScreen")' "$app_log"; do
    kill -0 "$app" 2>/dev/null || { wait "$app" && code=0 || code=$?; fail "the app ended with exit code $code before drawing its sign-in screen:
$(grep -v '^[a-z]* qt.widgets.painting' "$app_log")"; }
    sleep 0.2
done
kill -0 "$app" 2>/dev/null || fail "the app ended right after drawing its sign-in screen"
run_wine taskkill /f /im obralin.exe || fail "taskkill: exit code $?: $(cat "$work/wine.err")"
wait "$app" || true
if grep -E '^(critical|fatal) ' "$app_log" >&2; then
    fail "the app logged the errors above"
fi

# An uninstaller copies itself away and returns at once; with _?= it runs in place and returns
# when done, leaving only itself and so the folder.
run_wine "$install_dir\\uninstall.exe" /S "_?=$install_dir" || fail "the silent uninstall ended with exit code $?"
left=$(cd "$installed" && find . -mindepth 1)
[ "$left" = ./uninstall.exe ] || fail "the uninstaller left more than itself:
$left"
rm "$installed/uninstall.exe"
rmdir "$installed"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu shortcut"
uninstall_values >/dev/null && fail "the uninstaller left its uninstall key"
echo "PASS: installed, started to the sign-in screen and uninstalled $product $version"
