<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Lumo::QtStatusBar</name>
    <message>
        <source>CAP</source>
        <translation>GROSS</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>ZIFF</translation>
    </message>
    <message>
        <source>SCR</source>
        <translation>ROLL</translation>
    </message>
    <message>
        <source>INS</source>
        <translation>EINF</translation>
    </message>
</context>
</TS>
