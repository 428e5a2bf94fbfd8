"""The GUI toolkit on real firmware: what it draws, and the tablet and the keyboards that work it."""

from PIL import Image, ImageChops

from tools.guest.guest import Box, Guest, Point, key_for
from tools.guest.machine import PROJECT_FOLDER

BACKGROUND = (0x00, 0x20, 0x40)
FIELD = (700, 38)
# Nothing but the cursor and the on-screen keyboard is ever drawn here.
OPEN_AREA = (0, 360, 1024, 768)
SHIFT, ENTER, LETTER_H, LETTER_I = (40, 138), (550, 100), (290, 100), (358, 62)


def reference(name: str) -> Image.Image:
    return Image.open(PROJECT_FOLDER / "tests" / "references" / f"{name}.png").convert("RGB")


def shows(screen: Image.Image, picture: Image.Image, corner: Point) -> bool:
    area = screen.crop((*corner, corner[0] + picture.width, corner[1] + picture.height))
    return max(highest for _, highest in ImageChops.difference(area, picture).getextrema()) <= 12


def ink(screen: Image.Image) -> Box | None:
    """The bounds, on the screen, of all that is drawn in the open area."""
    area = screen.crop(OPEN_AREA)
    box = ImageChops.difference(area, Image.new("RGB", area.size, BACKGROUND)).getbbox()
    return box and (box[0], box[1] + OPEN_AREA[1], box[2], box[3] + OPEN_AREA[1])


def wait_for_lone_cursor(guest: Guest, x: int, y: int) -> None:
    def is_there(screen: Image.Image) -> bool:
        box = ink(screen)
        return box is not None and x <= box[0] <= x + 4 and y <= box[1] <= y + 4 and box[2] <= x + 32 and box[3] <= y + 32

    guest.wait_for_screen(is_there, f"the cursor at {x}, {y} and no trail")


def test_scene_tablet_and_keyboards(guest: Guest):
    guest.add_boot_program("toolkit_app")
    guest.power_on()
    guest.wait_for_log("Toolkit: ready")
    assert shows(guest.screenshot(), reference("toolkit_scene"), (0, 0))

    wait_for_lone_cursor(guest, 512, 384)
    for point in ((100, 700), (900, 400)):
        guest.move_pointer(*point)
        wait_for_lone_cursor(guest, *point)

    keyboard = reference("soft_keyboard")
    guest.click(*FIELD)
    guest.wait_for_screen(lambda screen: shows(screen, keyboard, (210, 520)), "the on-screen keyboard")
    guest.drag((220, 530), (1000, 410))
    guest.move_pointer(*FIELD)
    guest.wait_for_screen(lambda screen: shows(screen, keyboard, (420, 400)), "the keyboard to return to the screen")
    for x, y in (SHIFT, LETTER_H, LETTER_I, ENTER):
        guest.click(422 + x, 440 + y)
    guest.wait_for_log(r"Toolkit: entered \[Hi\]")

    # All at once, so that they wait in the keyboard's queue together.
    guest.press("-".join(map(key_for, " fast\n")))
    guest.wait_for_log(r"Toolkit: entered \[Hi fast\]")
