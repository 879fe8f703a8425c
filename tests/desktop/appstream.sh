# SPDX-License-Identifier: GPL-3.0-or-later
# The program has no web page, and the metainfo names none rather than an
# invented one. AppStream 1.0 and later (Debian 13) call a missing homepage a
# warning; older validators do not know that tag and refuse to override it.
# Sourced by the desktop tests.

# True where the validator warns about the missing homepage.
appstream_warns_without_homepage() {
    local version
    version=$(appstreamcli --version | sed -n 's/^AppStream version: //p')
    ! dpkg --compare-versions "$version" lt 1.0
}
