"""How sip-build and pip build lumo_statusbar.

PyQt-builder's project, with the PyQt6 that this Python imports as the one the module is
built against, told where the Lumo libraries it links come from, in this order:

  --lumo-lib FILE ...         these files and linker flags, with --lumo-include-dir for
                              the headers (what the project's CMake build passes);
  --lumo-prefix PREFIX        the Lumo installed under PREFIX, found through its
                              lumo-statusbar.pc (an installed -dev package, say);
  neither                     the Lumo libraries of this source tree, built here as
                              position-independent static libraries and linked into the
                              module, so that a wheel needs no Lumo package beside it.

--lumo-compile-arg and --lumo-link-arg add flags (the sanitizers, say). pip hands
these on as --config-settings=--lumo-prefix=/usr.
"""

import glob
import os
import shlex
import shutil
import subprocess

from pyqtbuild import PyQtBindings, PyQtProject
from sipbuild import Option, UserException


def _cmake_version(cmake_lists):
    """The version that the project() call of cmake_lists gives, or None."""
    try:
        with open(cmake_lists, encoding="utf-8") as f:
            for line in f:
                if line.startswith("project(LumoStatusBar VERSION "):
                    return line.split()[2]
    except OSError:
        pass
    return None


class LumoStatusBarProject(PyQtProject):
    """The project of the one module lumo_statusbar."""

    def __init__(self):
        super().__init__()
        self.bindings_factories = [LumoStatusBarBindings]
        # The source tree this folder belongs to, when it does.
        self.lumo_source_dir = os.path.abspath(os.path.join(self.root_dir, "..", ".."))

    def get_options(self):
        options = super().get_options()
        options.append(Option("lumo_prefix", metavar="PREFIX",
                help="link the Lumo libraries installed under PREFIX"))
        options.append(Option("lumo_include_dirs", option_type=list, metavar="DIR",
                help="find the Lumo headers in DIR (with --lumo-lib)"))
        options.append(Option("lumo_libs", option_type=list, metavar="FILE",
                help="link FILE, a Lumo library or a linker flag"))
        options.append(Option("lumo_compile_args", option_type=list, metavar="FLAG",
                help="compile with FLAG too"))
        options.append(Option("lumo_link_args", option_type=list, metavar="FLAG",
                help="link with FLAG too"))
        return options

    def apply_user_defaults(self, tool):
        # The .sip files of the PyQt6 this Python imports, and its ABI.
        import PyQt6
        self.sip_include_dirs.append(os.path.join(os.path.dirname(PyQt6.__file__), "bindings"))
        # Qt 6's qmake, which Debian calls qmake6 (its qmake may be Qt 5's), unless --qmake
        # names one.
        if self.builder.qmake is None:
            self.builder.qmake = shutil.which("qmake6")
        super().apply_user_defaults(tool)

    def get_metadata_overrides(self):
        # The project's one version, from its top CMakeLists.txt.
        version = _cmake_version(os.path.join(self.lumo_source_dir, "CMakeLists.txt"))
        return {"version": version} if version else {}

    def get_platform_tag(self):
        # The module links the system's Qt and PyQt6, so the wheel is for this kind of
        # system, not for any manylinux one.
        tag = super().get_platform_tag()
        return "linux_" + tag.split("_", 3)[-1] if tag.startswith("manylinux") else tag

    def update(self, tool):
        super().update(tool)
        if tool not in Option.BUILD_TOOLS:
            return
        bindings = self.bindings["lumo_statusbar"]
        if self.lumo_libs:
            include_dirs, libraries = self.lumo_include_dirs, self.lumo_libs
        else:
            include_dirs, libraries = self._pkg_config(self.lumo_prefix or self._build_lumo())
        bindings.include_dirs.extend(include_dirs)
        # After the module's objects and before Qt's libraries, as static libraries need.
        bindings.builder_settings.append(
                "LIBS += " + " ".join(shlex.quote(item) for item in libraries))
        bindings.extra_compile_args.extend(self.lumo_compile_args)
        bindings.extra_link_args.extend(self.lumo_link_args)

    def _pkg_config(self, prefix):
        """The include folders and the linker flags of the Lumo under prefix."""
        found = sorted(glob.glob(os.path.join(prefix, "lib*", "**", "lumo-statusbar.pc"),
                recursive=True))
        if not found:
            raise UserException(
                    "No lumo-statusbar.pc under {0}: is the Lumo Status Bar's development "
                    "package installed there?".format(prefix))
        env = dict(os.environ, PKG_CONFIG_PATH=os.path.dirname(found[0]))
        def ask(*args):
            return shlex.split(subprocess.run(["pkg-config", *args, "lumo-statusbar"],
                    env=env, check=True, capture_output=True, text=True).stdout)
        include_dirs = [flag[2:] for flag in ask("--cflags-only-I")]
        libraries = ask("--libs")
        # Outside the system's own folders the module finds the libraries where they lie:
        # an RPATH, not a RUNPATH, so that the libraries it loads find each other there.
        for flag in ask("--libs-only-L"):
            folder = os.path.realpath(flag[2:])
            if not folder.startswith(("/usr/lib", "/lib")):
                libraries.append("-Wl,--disable-new-dtags,-rpath," + folder)
        return include_dirs, libraries

    def _build_lumo(self):
        """Builds the Lumo libraries of the source tree as static libraries, installs
        them into the build folder and returns that prefix."""
        source = self.lumo_source_dir
        if _cmake_version(os.path.join(source, "CMakeLists.txt")) is None:
            raise UserException(
                    "{0} is not in the Lumo Status Bar's source tree: give the Lumo to link "
                    "with --lumo-prefix".format(self.root_dir))
        build = os.path.abspath("lumo-build")
        prefix = os.path.abspath("lumo")
        self.progress("Building the Lumo libraries of {0}".format(source))
        off = ["TESTS", "BENCHMARKS", "DEMO", "TOOLS", "EXAMPLES", "PYTHON"]
        self.run_command(["cmake", "-S", source, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                "-DBUILD_SHARED_LIBS=OFF", "-DLUMO_INSTALL=ON"] +
                ["-DLUMO_BUILD_{0}=OFF".format(name) for name in off])
        self.run_command(["cmake", "--build", build, "--parallel",
                os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 2))])
        self.run_command(["cmake", "--install", build, "--prefix", prefix,
                "--component", "Development"])
        return prefix


class LumoStatusBarBindings(PyQtBindings):
    """The bindings of Lumo::QtStatusBar, a Qt Widgets class in C++20."""

    def __init__(self, project):
        super().__init__(project, "lumo_statusbar", qmake_QT=["widgets"],
                qmake_CONFIG=["c++20"], exceptions=True, pep484_pyi=True)

    def generate(self):
        buildable = super().generate()
        # The .sip files and their configuration are for SIP modules that import this one,
        # and would go into PyQt6's own folder: neither is installed.
        buildable.installables = [i for i in buildable.installables if i.name != "sip"]
        buildable.write_configuration = lambda bindings_dir: None
        # The stubs are installed as the stub package lumo_statusbar-stubs (PEP 561), which
        # type checkers find for a module of a single file too.
        for installable in buildable.installables:
            if installable.name == "pyi":
                package = os.path.join(buildable.build_dir, "lumo_statusbar-stubs")
                os.makedirs(package, exist_ok=True)
                stubs = os.path.join(package, "__init__.pyi")
                shutil.copyfile(installable.files[0], stubs)
                installable.files[:] = [stubs]
                installable.target_subdir = os.path.join(installable.target_subdir or "",
                        "lumo_statusbar-stubs")
        return buildable
