"""The test desktop, a module per job: processes, input, clipboard, window tree, frames, pixels,
map events, the window managers' and compositors' tables and the timeouts; session.py puts them
together as VirtualDesktop, which the tests take from virtual_desktop.py."""
