# SPDX-License-Identifier: GPL-3.0-or-later
# The old name of scripts/lib/common.sh, for a script not yet moved to it.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
