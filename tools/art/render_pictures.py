"""Renders the pictures that the manifests describe into one picture-set file, and single firmware files.

A manifest has one picture, or one run of animation frames, on each line. Lines that start with "#" are comments.

    ID  svg   PATH  [OPTION=VALUE ...]     an SVG file, relative to the manifest
    ID  icon  NAME  [OPTION=VALUE ...]     a Lucide icon

ID is a number, a name from the header of picture ids, NAME+N, or a GUID for a firmware file of its own. Options:

    size=WxH or size=N    pixels; without it, the size that the SVG states
    color=#RRGGBB         what "currentColor" stands for (white unless given)
    stroke=N              the line width of an icon, on its grid of 24
    frames=N              N pictures with consecutive ids, each turned further about the centre
    turn=DEGREES          the turn of a single picture, or of all frames together (360 unless given)
    format=png|bmp|jpeg   PNG unless given; the other two are opaque, over black
    icon=NAME             replaces ${icon} in the SVG by the strokes of that Lucide icon, on its grid of 24
    anything=else         replaces ${anything} in the SVG, so that one drawing can serve several looks

The set file holds "VPIC", a count, that many {id, offset, size} in order of id, and the pictures. Numbers are 32-bit
and little-endian, and offsets count from the start of the file.
"""

import argparse
import io
import re
import shlex
import struct
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path

from PIL import Image

sys.path.append(str(Path(__file__).resolve().parents[1] / "hii"))
from source_text import Position, SourceError, numbered_lines, run_compiler, write_if_changed

_GUID = re.compile(r"[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}")
_SVG_TAG = re.compile(r"<svg\b[^>]*>")
_FORMATS = {"png": None, "bmp": {"format": "BMP"}, "jpeg": {"format": "JPEG", "quality": 92, "subsampling": 0}}


@dataclass
class Picture:
    position: Position
    key: int | str  # an id in the set, or the GUID of a file
    svg: str
    folder: Path
    size: tuple[int, int] | None
    format: str


def read_picture_ids(header: Path) -> dict[str, int]:
    """The names of the header's enumeration, with or without values of their own."""
    body = re.sub(r"//.*", "", re.search(r"enum PictureId[^{]*{(.*?)};", header.read_text(), re.S)[1])
    ids, value = {}, 0
    for name, given in re.findall(r"(\w+)\s*(?:=\s*(\w+))?\s*,", body):
        value = int(given, 0) if given else value + 1
        ids[name] = value
    return ids


def resolve_key(word: str, ids: dict[str, int]) -> int | str:
    if _GUID.fullmatch(word):
        return word.upper()
    name, _, offset = word.partition("+")
    if not name[0].isdigit() and name not in ids:
        raise ValueError(f"{name} is not a picture id")
    return (ids[name] if name in ids else int(name, 0)) + int(offset or 0)


def turned(svg: str, degrees: float) -> str:
    if degrees == 0:
        return svg
    tag = _SVG_TAG.search(svg)
    view_box = re.search(r'viewBox="([^"]*)"', tag[0])
    if not view_box:
        raise ValueError("only an SVG with a viewBox can be turned")
    left, top, width, height = map(float, view_box[1].replace(",", " ").split())
    group = f'<g transform="rotate({degrees} {left + width / 2} {top + height / 2})">'
    return svg[: tag.end()] + group + svg[tag.end() : svg.rindex("</svg>")] + "</g></svg>"


def icon_strokes(icon: Path) -> str:
    """The shapes of an icon as a group, which takes its colour and line width from where it is put."""
    svg = icon.read_text()
    shapes = svg[_SVG_TAG.search(svg).end() : svg.rindex("</svg>")]
    return f'<g fill="none" stroke-linecap="round" stroke-linejoin="round">{shapes}</g>'


def fill_in(svg: str, options: dict[str, str]) -> str:
    """Applies the options that change the drawing, and uses them up."""
    svg = svg.replace("currentColor", options.pop("color", "#FFFFFF"))
    if "stroke" in options:
        svg = re.sub(r'stroke-width="[^"]*"', f'stroke-width="{options.pop("stroke")}"', svg, count=1)
    for name in set(re.findall(r"\$\{(\w+)\}", svg)):
        if name not in options:
            raise ValueError(f"the SVG needs a value for {name}")
        svg = svg.replace("${" + name + "}", options.pop(name))
    return svg


def parse_line(position: Position, line: str, ids: dict[str, int], icons: Path) -> list[Picture]:
    words = shlex.split(line)
    if len(words) < 3 or words[1] not in ("svg", "icon") or not all("=" in word for word in words[3:]):
        raise ValueError("expected: ID svg|icon SOURCE [OPTION=VALUE ...]")
    key = resolve_key(words[0], ids)
    source = position.path.parent / words[2] if words[1] == "svg" else icons / f"{words[2]}.svg"
    options = dict(word.split("=", 1) for word in words[3:])

    size = None
    if "size" in options:
        width, _, height = options.pop("size").partition("x")
        size = (int(width), int(height or width))
    frames = int(options.pop("frames", 1))
    turn = float(options.pop("turn", 360 if frames > 1 else 0))
    image_format = options.pop("format", "png")
    svg = source.read_text()
    if "icon" in options:
        svg = svg.replace("${icon}", icon_strokes(icons / f"{options.pop('icon')}.svg"))
    svg = fill_in(svg, options)

    if options:
        raise ValueError(f"unknown option {next(iter(options))}")
    if image_format not in _FORMATS:
        raise ValueError(f"unknown format {image_format}")
    if isinstance(key, int) and not 0 < key <= 0x10000 - frames:
        raise ValueError("picture ids run from 1 to 65535")
    if frames == 1:
        return [Picture(position, key, turned(svg, turn), source.parent, size, image_format)]
    if isinstance(key, str):
        raise ValueError("a firmware file cannot hold frames")
    return [
        Picture(position, key + frame, turned(svg, turn * frame / frames), source.parent, size, image_format)
        for frame in range(frames)
    ]


def read_manifests(manifests: list[Path], ids: dict[str, int], icons: Path) -> dict[int | str, Picture]:
    pictures = {}
    for manifest in manifests:
        for position, line in numbered_lines(manifest):
            if not line or line.startswith("#"):
                continue
            try:
                parsed = parse_line(position, line, ids, icons)
            except (ValueError, OSError) as error:
                raise SourceError(position, str(error)) from None
            for picture in parsed:
                if picture.key in pictures:
                    raise SourceError(position, f"{picture.key} is taken by {pictures[picture.key].position}")
                pictures[picture.key] = picture
    return pictures


def render(picture: Picture) -> bytes:
    command = ["rsvg-convert"]
    if picture.size:
        command += [f"--width={picture.size[0]}", f"--height={picture.size[1]}"]
    if picture.format != "png":
        command.append("--background-color=black")
    result = subprocess.run(command, input=picture.svg.encode(), capture_output=True, cwd=picture.folder)
    if result.returncode != 0:
        raise SourceError(picture.position, result.stderr.decode().strip())
    if picture.format == "png":
        return result.stdout
    converted = io.BytesIO()
    Image.open(io.BytesIO(result.stdout)).convert("RGB").save(converted, **_FORMATS[picture.format])
    return converted.getvalue()


def pack_set(images: dict[int, bytes]) -> bytes:
    table = bytearray(b"VPIC" + struct.pack("<I", len(images)))
    offset = len(table) + 12 * len(images)
    for picture_id in sorted(images):
        table += struct.pack("<III", picture_id, offset, len(images[picture_id]))
        offset += len(images[picture_id])
    return bytes(table) + b"".join(images[picture_id] for picture_id in sorted(images))


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("manifests", type=Path, nargs="+")
    parser.add_argument("--ids", type=Path, required=True, help="the header that names the picture ids")
    parser.add_argument("--icons", type=Path, required=True, help="the folder of Lucide's SVG files")
    parser.add_argument("--set-file", type=Path, required=True)
    parser.add_argument("--files", type=Path, required=True, help="the folder for the pictures named by a GUID")
    parser.add_argument("--preview", type=Path, help="a folder in which to leave every picture for viewing")
    arguments = parser.parse_args()

    pictures = read_manifests(arguments.manifests, read_picture_ids(arguments.ids), arguments.icons)
    with ThreadPoolExecutor() as pool:
        images = dict(zip(pictures, pool.map(render, pictures.values())))

    for guid in (key for key in images if isinstance(key, str)):
        write_if_changed(arguments.files / guid, images[guid])
    arguments.set_file.write_bytes(pack_set({key: image for key, image in images.items() if isinstance(key, int)}))
    if arguments.preview:
        for key, image in images.items():
            write_if_changed(arguments.preview / f"{key}.{pictures[key].format}", image)


if __name__ == "__main__":
    run_compiler(main)
