# PlatformIO pre-build step: dotwright-cli --build writes the headers that
# dotwright.toml names (include/sprites.h), each only when its bytes change,
# so an unchanged picture compiles nothing again. DOTWRIGHT_CLI names the
# program when it is not on the PATH.
import os
import subprocess

Import("env")  # noqa: F821 (given by PlatformIO's SCons)

cli = os.environ.get("DOTWRIGHT_CLI", "dotwright-cli")
manifest = os.path.join(env.subst("$PROJECT_DIR"), "dotwright.toml")  # noqa: F821
# An argument list, never a shell: the paths go to the program as they are.
if subprocess.run([cli, "--build", manifest]).returncode != 0:
    env.Exit(1)  # noqa: F821 (dotwright-cli said why on standard error)
