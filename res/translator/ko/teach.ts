<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>WndTeach</name>
    <message>
        <source>Motion</source>
        <translation>Motion</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>J1/X</source>
        <translation>J1/X</translation>
    </message>
    <message>
        <source>J2/Y</source>
        <translation>J2/Y</translation>
    </message>
    <message>
        <source>J3/Z</source>
        <translation>J3/Z</translation>
    </message>
    <message>
        <source>J4/RX</source>
        <translation>J4/RX</translation>
    </message>
    <message>
        <source>J5/RY</source>
        <translation>J5/RY</translation>
    </message>
    <message>
        <source>J6/RZ</source>
        <translation>J6/RZ</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Pause(second)</source>
        <translation>Pause(second)</translation>
    </message>
    <message>
        <source>Trigger</source>
        <translation>Trigger</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Accessory</source>
        <translation>Accessory</translation>
    </message>
    <message>
        <source>AccessoryValue</source>
        <translation>AccessoryValue</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Slider</source>
        <translation>Slider</translation>
    </message>
    <message>
        <source>Conveyor</source>
        <translation>Conveyor</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>MOVJ</source>
        <translation>MOVJ</translation>
    </message>
    <message>
        <source>MOVL</source>
        <translation>MOVL</translation>
    </message>
    <message>
        <source>JUMP</source>
        <translation>JUMP</translation>
    </message>
    <message>
        <source>COORD MODE</source>
        <translation>COORD MODE</translation>
    </message>
    <message>
        <source>JOINT MODE</source>
        <translation>JOINT MODE</translation>
    </message>
    <message>
        <source>Relative</source>
        <translation>Relative</translation>
    </message>
    <message>
        <source>Absolute</source>
        <translation>Absolute</translation>
    </message>
    <message>
        <source>move value</source>
        <translation>move value</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>speed</translation>
    </message>
    <message>
        <source>running,can not add</source>
        <translation>running,can not add</translation>
    </message>
    <message>
        <source>running,can not del</source>
        <translation>running,can not del</translation>
    </message>
    <message>
        <source>running,can not operate</source>
        <translation>running,can not operate</translation>
    </message>
    <message>
        <source>device is not compatible</source>
        <translation>device is not compatible</translation>
    </message>
    <message>
        <source>version is not compatible</source>
        <translation>version is not compatible</translation>
    </message>
    <message>
        <source>running,stop first</source>
        <translation>running,stop first</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>Data Files(*.pmt)</source>
        <translation>Data Files(*.pmt)</translation>
    </message>
    <message>
        <source>The point file could not be written.</source>
        <translation>The point file could not be written.</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Save File</translation>
    </message>
    <message>
        <source>The undo history could not be loaded: the data folder is not writable.</source>
        <translation>The undo history could not be loaded: the data folder is not writable.</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>SaveAs</source>
        <translation>SaveAs</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>1-100</source>
        <translation>1-100</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
</context>
</TS>
