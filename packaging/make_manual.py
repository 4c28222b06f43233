#!/usr/bin/env python3
"""Builds the Japanese manual README-ja.html of the package: one self-contained file.

    make_manual.py TEMPLATE PICTURES_DIR VERSION OUTPUT

The template (UTF-8) names pictures as @IMG:name.png@; each becomes a data: URI holding the
picture as it stands in PICTURES_DIR now, so the manual always shows the current pictures.
@ML_VERSION@ becomes VERSION. A missing picture, a file that is no PNG or a placeholder left
over is an error (exit status 1), so that no manual with a broken picture is ever packaged.
"""
import base64
import os
import re
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
PICTURE = re.compile(r"@IMG:([A-Za-z0-9_.-]+\.png)@")


def main(argv):
    if len(argv) != 5:
        sys.stderr.write("usage: make_manual.py TEMPLATE PICTURES_DIR VERSION OUTPUT\n")
        return 2
    template, pictures, version, output = argv[1:]
    with open(template, encoding="utf-8") as f:
        text = f.read()

    errors = []

    def embed(match):
        path = os.path.join(pictures, match.group(1))
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError as e:
            errors.append(f"{path}: {e.strerror}")
            return match.group(0)
        if not data.startswith(PNG_SIGNATURE):
            errors.append(f"{path}: not a PNG file")
            return match.group(0)
        return "data:image/png;base64," + base64.b64encode(data).decode("ascii")

    text = PICTURE.sub(embed, text).replace("@ML_VERSION@", version)
    left = re.findall(r"@[A-Z_]+(?::[^@\s]*)?@", text)
    if left:
        errors.append("placeholders left: " + ", ".join(sorted(set(left))))
    if errors:
        for e in errors:
            sys.stderr.write(f"make_manual: {e}\n")
        return 1
    tmp = output + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\r\n") as f:
        f.write(text)
    os.replace(tmp, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
