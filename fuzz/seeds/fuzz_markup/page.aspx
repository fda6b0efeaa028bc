<%@ Page Language="C#" %>
<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01//EN">
<?xml version="1.0"?>
<html><head><title>t</title><script>if (a<b) x="</p>";</script></head>
<body><%-- c --%><%= v %><p class=a id="b" title='c'>x&amp;y<p>z<ul><li>1<li>2</ul>
<table><tr><td>1<td>2</table><asp:Label runat="server" /><!-- e --></body></html>
