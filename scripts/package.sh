#!/usr/bin/env bash
# Builds the Debian package from the tree into build-package/ (tarvel_<version>_<arch>.deb), or
# into the folder TARVEL_PACKAGE_DIR names (emptied first):
# installs what debian/control asks for (only what is missing), copies the tracked files to a
# fresh folder there and runs dpkg-buildpackage on it, so that nothing of another build is
# reused. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

# The build dependencies as debian/control lists them, without their versions.
build_depends=$(sed -n '/^Build-Depends:/,/^[A-Z][A-Za-z-]*:/p' debian/control |
  sed -e '1s/^Build-Depends://' -e '$d' | tr ',' '\n' | sed -e 's/(.*)//' -e 's/ //g' |
  grep -v '^$' | sed 's/^debhelper-compat$/debhelper/')
# build-essential: dpkg-buildpackage insists on it, whatever else is there.
packages=(build-essential dpkg-dev git $build_depends)

source scripts/install_missing.sh
install_missing "${packages[@]}"
dpkg-checkbuilddeps

out=${TARVEL_PACKAGE_DIR:-build-package}
case $(realpath -m "$out") in
  / | "$(pwd)" | "$HOME")
    echo "package.sh: will not empty $out to build the package there" >&2
    exit 2
    ;;
esac
version=$(dpkg-parsechangelog -S Version)
rm -rf "$out"
mkdir -p "$out/tarvel-$version"
# The tracked files as they are now, and new files not yet added (nothing git ignores).
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
  [ -e "$file" ] && printf '%s\0' "$file"
done | tar --null -T - -cf - | tar -xf - -C "$out/tarvel-$version"

cd "$out/tarvel-$version"
DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -b -us -uc
cd ..
ls -1 ./*.deb
