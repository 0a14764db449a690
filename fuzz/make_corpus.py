#!/usr/bin/env python3
"""Makes the fuzz corpora of the IDE's readers from what the samples really make.

Usage: fuzz/make_corpus.py BUILD_BIN_DIR

Runs each sample macro with quorvex into a temporary folder and keeps what users' files are:
the form files (corpus/form_text), the project files (corpus/project, and every file of the
projects in fixtures/project, which the project-file target reads its units from), the samples'
answers and keys files (corpus/answers, corpus/keys), and each property line of the samples'
scripts with the class of the component it sets, as "TClass.Path=value" (corpus/property).
Each input is named by the SHA-1 of its bytes, as libFuzzer names what it finds.
"""
import hashlib
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

FUZZ = pathlib.Path(__file__).resolve().parent
SAMPLES = FUZZ.parent / "samples"


def keep(corpus, data):
    folder = FUZZ / "corpus" / corpus
    folder.mkdir(parents=True, exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)


def property_lines(script):
    """The property lines of an expanded script, each with the class of the component it sets."""
    classes = {}  # component name to class, as the script names and renames them
    current = None
    for line in script.splitlines():
        if line.startswith("--CreateForm="):
            current = "TForm"
        elif line.startswith("--FindFormComponent"):
            current = "TForm"
        elif line.startswith("--CreateComponent="):
            current = line.split("=", 1)[1].split(",")[0]
        elif line.startswith("--FindComponent"):
            name = line[len("--FindComponent"):].strip(" ()=")
            # Components keep the names they were given, or their class's base and a number.
            current = classes.get(name) or "T" + re.sub(r"\d+$", "", name)
        elif line.startswith("--") or "=" not in line:
            continue
        elif min((line.find(c) for c in "(:" if c in line), default=len(line)) > line.find("="):
            path, value = line.split("=", 1)
            if path == "Name" and current:
                classes[value] = current
            if current:
                yield f"{current}.{path}={value}"


def main():
    bin_dir = pathlib.Path(sys.argv[1]).resolve()
    fixture = FUZZ / "fixtures" / "project"
    shutil.rmtree(fixture, ignore_errors=True)
    fixture.mkdir(parents=True)
    for corpus in ("form_text", "project", "answers", "keys", "property"):
        shutil.rmtree(FUZZ / "corpus" / corpus, ignore_errors=True)
    with tempfile.TemporaryDirectory() as work:
        for sample in sorted(SAMPLES.glob("*.mac")):
            made = pathlib.Path(work) / sample.stem
            answers = sample.with_suffix(".answers")
            command = [bin_dir / "quorvex", "run", sample, "--project", made, "--silent"]
            if answers.exists():
                command += ["--answers", answers]
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
            # The IDE's lock file is no file of the project.
            for file in sorted(f for f in made.iterdir() if not f.name.startswith(".")):
                if file.suffix == ".dfm":
                    keep("form_text", file.read_bytes())
                if file.suffix == ".qvproj":
                    keep("project", file.read_bytes())
                shutil.copy(file, fixture / file.name)
            script = subprocess.run(
                [bin_dir / "quorvex", "expand", "-D", "xScript=true", sample],
                check=True, capture_output=True).stdout.decode("latin-1")
            for line in property_lines(script):
                keep("property", line.encode("latin-1"))
    for answers in sorted(SAMPLES.glob("*.answers")):
        keep("answers", answers.read_bytes())
    for keys in sorted(SAMPLES.glob("*.key")):
        keep("keys", keys.read_bytes())


if __name__ == "__main__":
    main()
