"""Packs linked programs into PE images, those into firmware files, and those into a volume."""

import argparse
import sys
from pathlib import Path
from uuid import UUID

from tools.image.elf import Elf, ImageError
from tools.image.pe import SUBSYSTEMS, make_pe
from tools.image.update_image import make_update_image
from tools.image.volume import make_program_file, make_raw_files, make_volume


def contents(path: str) -> bytes:
    return Path(path).read_bytes()


def pack_pe(options: argparse.Namespace) -> bytes:
    elf = Elf(options.elf)
    elf.refuse_what_needs_an_operating_system()
    return make_pe(elf, options.kind, hii=options.hii, volume=options.volume)


def pack_file(options: argparse.Namespace) -> bytes:
    return make_program_file(options.guid, options.kind, options.name, options.image, options.setup_data)


def pack_volume(options: argparse.Namespace) -> bytes:
    return make_volume(options.files + make_raw_files(options.raw_files))


def pack_update(options: argparse.Namespace) -> bytes:
    return make_update_image(options.driver, options.model, options.version, options.date)


def parse_arguments() -> argparse.Namespace:
    parser = argparse.ArgumentParser(description=__doc__)
    commands = parser.add_subparsers(required=True)

    pe = commands.add_parser("pe", help="an ELF file as a PE image")
    pe.set_defaults(pack=pack_pe)
    pe.add_argument("--kind", choices=SUBSYSTEMS, required=True)
    pe.add_argument("--hii", type=contents, default=b"", help="package list for the HII resource")
    pe.add_argument("--volume", type=contents, default=b"", help="firmware volume that the image carries")
    pe.add_argument("elf", type=Path)
    pe.add_argument("output", type=Path)

    file = commands.add_parser("file", help="a PE image as a firmware file")
    file.set_defaults(pack=pack_file)
    file.add_argument("--kind", choices=SUBSYSTEMS, required=True)
    file.add_argument("--guid", type=UUID, required=True)
    file.add_argument("--name", required=True)
    file.add_argument("--setup-data", type=contents, default=b"")
    file.add_argument("image", type=contents)
    file.add_argument("output", type=Path)

    volume = commands.add_parser("volume", help="firmware files as a volume")
    volume.set_defaults(pack=pack_volume)
    volume.add_argument("--raw-files", type=Path, required=True, help="folder of files that are named by GUIDs")
    volume.add_argument("--output", type=Path, required=True)
    volume.add_argument("files", type=contents, nargs="+")

    update = commands.add_parser("update", help="a flash driver as an update image for the reference board")
    update.set_defaults(pack=pack_update)
    update.add_argument("--model", required=True)
    update.add_argument("--version", required=True, help="four digits")
    update.add_argument("--date", required=True)
    update.add_argument("driver", type=contents)
    update.add_argument("output", type=Path)
    return parser.parse_args()


def main() -> None:
    try:
        options = parse_arguments()
        options.output.write_bytes(options.pack(options))
    except (ImageError, OSError) as error:
        sys.exit(f"error: {error}")


if __name__ == "__main__":
    main()
