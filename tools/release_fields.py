"""The channel and version an edition reports: the first uninstall line says them
("48162037_2016/3.10330.24030"), and every report argument, install command and
uninstall line that carries a channel word must carry the same two. The report
server files a run under the channel and version it is told; one field left at
an old release's values would file that run under the old release."""
import re

from edition import EditionError

# A channel word: the channel, '/', a version of numbers and dots, then the
# end or '/' and what the report adds (".../2 startinstall").
CHANNEL_WORD = re.compile(r"([^/\s]+)/([0-9][0-9.]*)(?:/|$)")
REPORT_ARGUMENTS = ("StartInstallReport", "CancelInstallReport", "QuickInstallReport")
COMMAND_LISTS = ("FirstInstallCommands", "RepeatInstallCommands", "UninstallLines")


def release_fields(values):
    """(field, text, must carry a channel word) in the order the maker reads the manifest."""
    fields = [(key, values[key], True) for key in REPORT_ARGUMENTS]
    for key in COMMAND_LISTS:
        # The first uninstall line is the one every other field is compared with.
        start = 1 if key == "UninstallLines" else 0
        fields += [(f"{key}[{i}]", text, False) for i, text in enumerate(values[key]) if i >= start]
    return fields


def check_release_fields(edition):
    """Refuses the first field whose channel or version differs from the first uninstall line's,
    and a report argument that carries no channel word at all."""
    version = edition.version
    channel = edition.values["UninstallLines"][0].split("/", 1)[0]
    expected = f"{channel}/{version}"
    for field, text, required in release_fields(edition.values):
        words = [(word, CHANNEL_WORD.match(word)) for word in text.split()]
        words = [(word, match) for word, match in words if match]
        if required and not words:
            raise EditionError(f"{field} {text!r} carries no channel and version; "
                               f"it starts with {expected!r} as the first uninstall line says")
        for word, match in words:
            if match.group(1) != channel:
                raise EditionError(f"{field} {text!r}: channel {match.group(1)!r} in {word!r} differs "
                                   f"from the first uninstall line's {channel!r}")
            if match.group(2) != version:
                raise EditionError(f"{field} {text!r}: version {match.group(2)!r} in {word!r} differs "
                                   f"from the first uninstall line's {version!r}")
