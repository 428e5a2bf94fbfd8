"""The packed images, judged by tools that we did not write."""

import re
import shutil
import subprocess

import pytest

from tools.guest.machine import FIRMWARE_BUILD, PROJECT_FOLDER
from tools.image.elf import Elf, ImageError


def output_of(*command) -> str:
    return subprocess.run(command, check=True, text=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT).stdout


def test_driver_is_a_boot_service_driver_with_strings_and_no_writable_code():
    headers = output_of("llvm-readobj", "--file-headers", "--sections", "--coff-resources",
                        FIRMWARE_BUILD / "SetupDriver.efi")
    assert "Magic: 0x20B" in headers
    assert "IMAGE_SUBSYSTEM_EFI_BOOT_SERVICE_DRIVER" in headers
    assert "Type: HII" in headers
    rights = {re.search(r"Name: (\S+)", section)[1]: set(re.findall(r"IMAGE_SCN_MEM_(EXECUTE|WRITE)", section))
              for section in headers.split("  Section {")[1:]}
    assert rights == {".text": {"EXECUTE"}, ".rdata": set(), ".data": {"WRITE"}, ".rsrc": set(), ".reloc": set()}


def test_volume_is_parsed_without_complaint(tmp_path):
    volume = shutil.copy(FIRMWARE_BUILD / "board" / "volume.fv", tmp_path)
    assert output_of("UEFIExtract", volume, "report").strip() == ""
    report = (tmp_path / "volume.fv.report.txt").read_text()
    assert re.search(r"DXE driver.*SetupDriver", report)
    assert "FE612B72-203C-47B1-8560-A66D946EB371" in report


@pytest.mark.parametrize("code, complaint", [
    ('int ImageStart() { __asm__("syscall"); return 0; }', "a system call in ImageStart"),
    ('int ImageStart() { __asm__("mov %fs:0x28, %rax"); return 0; }', "thread-local access"),
    ("_Thread_local int count; int ImageStart() { return ++count; }", "cannot load: .tbss"),
])
def test_packer_refuses_code_that_needs_an_operating_system(tmp_path, code, complaint):
    (tmp_path / "program.c").write_text(code)
    output_of("clang", "-fpie", "-fuse-ld=lld", "-nostdlib", "-static-pie", "-Wl,-z,norelro",
              f"-T{PROJECT_FOLDER}/platform/image/image.ld", "-o", tmp_path / "program.elf", tmp_path / "program.c")
    with pytest.raises(ImageError, match=complaint):
        Elf(tmp_path / "program.elf").refuse_what_needs_an_operating_system()
